/*
 * Builds the top bar from three contexts. The sign-in state chooses the account links, and the
 * language chooses every translated text and the data-locale attribute. The in-window navigation
 * handle lets the search form move the router. Each input event copies the search field's text
 * into a per-component string, and submitting turns that string into a search path and pushes it.
 * The theme toggle and the language switcher render as their own components.
 */
#include "frontend/src/lib/nav_bar.hpp"

#include <memory>
#include <string>

#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/i18n/translate.hpp"
#include "frontend/src/lib/in_window_navigation.hpp"
#include "frontend/src/lib/locale_context.hpp"
#include "frontend/src/lib/locale_switcher.hpp"
#include "frontend/src/lib/search_path.hpp"
#include "frontend/src/theme/theme_context.hpp"
#include "platform/reactive/hooks.hpp"

namespace quilora::app {

using namespace platform::reactive;

namespace {

// A cart outline in a 24-unit viewBox, stroked in the current text colour.
Element cart_icon() {
  return svg::svg({attr("width", "22"), attr("height", "22"), attr("viewBox", "0 0 24 24"),
                   attr("fill", "none"), attr("stroke", "currentColor"),
                   attr("stroke-width", "2")},
                  svg::circle({attr("cx", "9"), attr("cy", "21"), attr("r", "1")}),
                  svg::circle({attr("cx", "20"), attr("cy", "21"), attr("r", "1")}),
                  svg::path({attr("d", "M1 1h4l2.68 13.39a2 2 0 0 0 2 1.61h9.72a2 2 0 0 0 "
                                       "2-1.61L23 6H6")}));
}

}  // namespace

Element NavBar() {
  const auth::AuthSignal auth = auth::use_auth();
  const LocaleSignal locale = use_locale();
  const InWindowNavigation navigation = use_in_window_navigation();
  // The field's text lives in the page; the program only remembers what was last typed, so
  // that submitting can build the search path. Not a signal: typing renders nothing.
  auto typed = use_hook<std::shared_ptr<std::string>>([] { return std::make_shared<std::string>(); });

  // Read with get while rendering, so a change of language re-renders the bar and t translates
  // with the new locale.
  const i18n::Locale current = locale.get();
  auto t = [current](std::string_view key) { return std::string(i18n::translate(current, key)); };
  const std::string search_label = t("search_placeholder");

  std::vector<Element> account_links;
  // Signed in, there is one link to /account labelled with the display name; otherwise there are
  // sign-in and register links.
  if (const auto user = auth::current_auth(auth)) {
    account_links.push_back(a({cls("btn-primary-sm"), href("/account"),
                               aria("label", "Account: " + user->display_name)},
                              user->display_name));
  } else {
    account_links.push_back(a({cls("btn-primary-sm"), href("/login"),
                               aria("label", "Sign in to your account")},
                              t("sign_in")));
    account_links.push_back(a({cls("btn-outline-sm"), href("/register"),
                               aria("label", "Create a new account")},
                              t("register")));
  }

  return nav(
      {cls("navbar"), data("locale", std::string(i18n::locale_code(current))),
       aria("label", "Main navigation")},
      a({cls("logo"), href("/"), aria("label", "Quilora home")},
        span({cls("logo-primary")}, "Quil"), span("ora")),
      div({cls("search-container"), role("search")},
          form({attr("action", "/search"), attr("method", "get"),
                on_submit([navigation, typed](Event& e) {
                  // Stops the form's own GET submission to /search, so the path goes through the
                  // router instead.
                  e.prevent_default();
                  // Typing red wool gives "/search?q=red+wool"; submitting before any typing
                  // pushes "/search?q=".
                  navigation.push(search_path(*typed));
                })},
               input({type("search"), cls("search-input"), name("q"), placeholder(search_label),
                      aria("label", search_label),
                      on_input([typed](Event& e) { *typed = e.value(); })}))),
      div({cls("nav-actions")}, component(theme::ThemeToggle),
          a({cls("icon-btn"), href("/cart"), aria("label", "Shopping cart")}, cart_icon()),
          std::move(account_links), component(LocaleSwitcher)));
}

}  // namespace quilora::app
