// App's frame on TestDom against the demo marketplace: the layout and navigation bar, the
// session and theme files at the first showing and after changes, language switching, the link
// rule and the search form, and the error card with "Try Again".

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "tests/component/frame/support/data_home.hpp"
#include "tests/component/frame/support/frame_window.hpp"

namespace {

using frame_test::DataHome;
using frame_test::FrameWindow;
using platform::async::run_until_idle;
namespace fs = std::filesystem;

// Serves both as a session file to start from and as the exact text expected after a rewrite, so
// the comparisons depend on its key order and on its having no whitespace.
const std::string kAnaFile =
    R"({"token":"tok-ana","user_id":"u1","username":"ana","display_name":"Ana","role":"admin"})";

// Lists each element child of the DOM root as tag.class and skips text nodes. An element with no
// class gives a trailing dot, as in "main.", so one comparison checks both tag and class.
std::vector<std::string> top_level_tags(const platform::testing::TestDom& dom) {
  std::vector<std::string> tags;
  for (const auto& child : dom.root().children()) {
    if (!child.is_text()) tags.push_back(child.tag() + "." + child.attr("class").value_or(""));
  }
  return tags;
}

TEST(AppFrame, LaysOutTheFrameAroundTheHomePage) {
  DataHome home;
  FrameWindow window;
  auto& dom = window.dom();
  // Order matters here: the root must hold exactly the nav, an unclassed main, the footer and the
  // cookie banner, with no other element.
  EXPECT_EQ(top_level_tags(dom), (std::vector<std::string>{"nav.navbar", "main.",
                                                           "footer.site-footer",
                                                           "div.cookie-consent"}));
  EXPECT_EQ(dom.link_href("stylesheet"), "/style.css");
  EXPECT_EQ(dom.attr("main", "role"), "main");
  EXPECT_EQ(dom.text("main .home-status"), "8 listings");  // loaded from the marketplace
  EXPECT_EQ(dom.current_path(), "/");

  const auto nav = dom.get("nav.navbar");
  EXPECT_EQ(nav.attr("data-locale"), "en");
  EXPECT_EQ(nav.attr("aria-label"), "Main navigation");
  EXPECT_EQ(dom.attr("nav > a.logo", "href"), "/");
  EXPECT_EQ(dom.attr("nav > a.logo", "aria-label"), "Quilora home");
  EXPECT_EQ(dom.texts("nav > a.logo > span"), (std::vector<std::string>{"Quil", "ora"}));
  const auto logo_parts = dom.get("nav > a.logo").children();
  ASSERT_EQ(logo_parts.size(), 2u);
  EXPECT_EQ(logo_parts[0].attr("class"), "logo-primary");
  // The logo text is split into two spans. Only the first has a class; the second must have no
  // class attribute at all (nullopt), not an empty one.
  EXPECT_EQ(logo_parts[1].attr("class"), std::nullopt);
  EXPECT_EQ(dom.attr("nav > div.search-container", "role"), "search");
  const auto form = dom.get(".search-container > form");
  EXPECT_EQ(form.attr("action"), "/search");
  EXPECT_EQ(form.attr("method"), "get");
  const auto field = dom.get("form > input.search-input");
  EXPECT_EQ(field.attr("type"), "search");
  EXPECT_EQ(field.attr("name"), "q");
  EXPECT_EQ(field.attr("placeholder"), "Search handmade art and crafts...");
  // The placeholder also serves as the field's accessible name, so both attributes carry the same
  // text.
  EXPECT_EQ(field.attr("aria-label"), "Search handmade art and crafts...");

  // Each action is flattened to "tag.class href aria-label text", with a missing attribute as an
  // empty string. That is why the theme button's line has two spaces after its class and ends in a
  // space.
  std::vector<std::string> actions;
  for (const auto& child : dom.get("nav > .nav-actions").children()) {
    actions.push_back(child.tag() + "." + child.attr("class").value_or("") + " " +
                      child.attr("href").value_or("") + " " + child.attr("aria-label").value_or("") +
                      " " + child.text());
  }
  // As the last entry shows, the locale switcher's text is its six button labels run together with
  // no separator.
  EXPECT_EQ(actions, (std::vector<std::string>{
                         "button.icon-btn theme-toggle  Toggle dark mode ",
                         "a.icon-btn /cart Shopping cart ",
                         "a.btn-primary-sm /login Sign in to your account Sign In",
                         "a.btn-outline-sm /register Create a new account Register",
                         "div.locale-switcher  Language selector 🇬🇧 EN🇪🇸 ES🇫🇷 FR🇩🇪 DE🇯🇵 JA🇨🇳 ZH"}));
  const auto cart = dom.get("a.icon-btn[href=\"/cart\"] > svg");
  EXPECT_EQ(cart.attr("width"), "22");
  EXPECT_EQ(cart.attr("viewBox"), "0 0 24 24");
  EXPECT_EQ(cart.attr("stroke-width"), "2");
  // The cart icon has two circles and one path, and the path data must match exactly.
  EXPECT_EQ(dom.count("a.icon-btn > svg > circle"), 2u);
  EXPECT_EQ(dom.attr("a.icon-btn > svg > path", "d"),
            "M1 1h4l2.68 13.39a2 2 0 0 0 2 1.61h9.72a2 2 0 0 0 2-1.61L23 6H6");
}

TEST(AppFrame, NothingShowsOrIsWrittenBeforeTheFirstShowing) {
  DataHome home;
  // An empty-object session file is written first, so the test can see it survive until the first
  // showing and be deleted only then.
  home.write(home.auth_file(), "{}");
  // hold_home keeps the home page from finishing. Until release_home the frame has not shown:
  // nothing is rendered, no data-theme is set and no file is touched.
  FrameWindow window({.hold_home = true});
  EXPECT_FALSE(window.runtime().content_shown());
  EXPECT_FALSE(window.dom().exists("nav"));
  EXPECT_EQ(window.dom().root_attribute("data-theme"), std::nullopt);
  EXPECT_TRUE(fs::exists(home.auth_file()));
  EXPECT_FALSE(fs::exists(home.theme_file()));

  window.release_home();
  // ASSERT stops the test here if the frame never shows, so the later checks never run against an
  // empty DOM.
  ASSERT_TRUE(window.wait_for_first_showing());
  EXPECT_TRUE(window.dom().exists("nav.navbar"));
  EXPECT_EQ(window.dom().root_attribute("data-theme"), "light");
  EXPECT_EQ(home.read(home.theme_file()), "light");
  // The unusable session file is removed at the first showing, while a theme file appears in the
  // same step.
  EXPECT_FALSE(fs::exists(home.auth_file()));
}

TEST(AppFrame, SessionFileDecidesTheStartAndIsRewrittenOrDeletedAtFirstShowing) {
  struct Case {
    const char* what;
    std::optional<std::string> file;
    bool signed_in;
    std::optional<std::string> after;  // none: no file afterwards
  };
  // Only three forms sign Ana in, and each is rewritten to kAnaFile: the canonical object, an
  // object with reordered keys and an extra key, and the five-element array. An empty object, a
  // null or numeric field, trailing text, or bytes that are not UTF-8 all start signed out and
  // leave no file.
  const Case cases[] = {
      {"missing", std::nullopt, false, std::nullopt},
      {"canonical", kAnaFile, true, kAnaFile},
      {"reordered with an extra key",
       R"( {"role":"admin","display_name":"Ana","extra":{"x":[1]},"username":"ana","user_id":"u1","token":"tok-ana"} )",
       true, kAnaFile},
      {"array form", R"(["tok-ana","u1","ana","Ana","admin"])", true, kAnaFile},
      {"empty object", "{}", false, std::nullopt},
      {"null field",
       R"({"token":"tok-ana","user_id":null,"username":"ana","display_name":"Ana","role":"admin"})",
       false, std::nullopt},
      {"number field",
       R"({"token":"tok-ana","user_id":1,"username":"ana","display_name":"Ana","role":"admin"})",
       false, std::nullopt},
      {"text after the object", kAnaFile + " x", false, std::nullopt},
      {"not UTF-8", "\xFF\xFE", false, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh DataHome for each case keeps one case's file from leaking into the next.
    DataHome home;
    if (c.file) home.write(home.auth_file(), *c.file);
    FrameWindow window;
    auto& dom = window.dom();
    if (c.signed_in) {
      EXPECT_EQ(dom.texts(".nav-actions > a.btn-primary-sm"), std::vector<std::string>{"Ana"});
      EXPECT_EQ(dom.attr(".nav-actions > a.btn-primary-sm", "href"), "/account");
      EXPECT_EQ(dom.attr(".nav-actions > a.btn-primary-sm", "aria-label"), "Account: Ana");
      EXPECT_FALSE(dom.exists(".nav-actions > a.btn-outline-sm"));
    } else {
      // Signed out, the nav holds three anchors: the cart (no text), Sign In and Register.
      EXPECT_EQ(dom.texts(".nav-actions > a"),
                (std::vector<std::string>{"", "Sign In", "Register"}));
    }
    // For the signed-out cases c.after is nullopt, so this line also checks that the file was
    // deleted.
    EXPECT_EQ(home.read(home.auth_file()), c.after);
    if (c.after) {
      // A rewritten session file must be readable and writable by its owner only.
      EXPECT_EQ(home.mode(home.auth_file()), 0600u);
    }
  }
}

TEST(AppFrame, SigningInShowsTheAccountLinkAndWritesTheSessionFile) {
  DataHome home;
  FrameWindow window;
  // Following the Sign In link opens the login page, whose sign-in-ana button sets Ana's session.
  window.click("a.btn-primary-sm[href=\"/login\"]");
  ASSERT_TRUE(window.dom().exists(".stand-in-login"));
  window.click("button.sign-in-ana");
  EXPECT_EQ(window.dom().texts(".nav-actions > a.btn-primary-sm"), std::vector<std::string>{"Ana"});
  EXPECT_EQ(home.read(home.auth_file()), kAnaFile);
  // A session written after sign-in gets the same 0600 mode as one rewritten at the first showing.
  EXPECT_EQ(home.mode(home.auth_file()), 0600u);

  // Every set counts as a change: the same answer again writes the file again.
  fs::remove(home.auth_file());
  window.click("button.sign-in-ana");
  EXPECT_EQ(home.read(home.auth_file()), kAnaFile);
}

TEST(AppFrame, UnwritableDataFolderKeepsTheUserSignedInForTheWindowsLife) {
  DataHome home;
  // A regular file at the folder's path means the data folder cannot be used. Sign-in and the
  // theme toggle must still take effect in the window.
  home.write(home.folder(), "a file where the folder should be");
  FrameWindow window;
  window.click("a.btn-primary-sm[href=\"/login\"]");
  window.click("button.sign-in-ana");
  EXPECT_EQ(window.dom().texts(".nav-actions > a.btn-primary-sm"), std::vector<std::string>{"Ana"});
  window.click(".theme-toggle");
  // The theme switches even though nothing can be saved.
  EXPECT_EQ(window.dom().root_attribute("data-theme"), "dark");
}

TEST(AppFrame, TheWindowChromeFollowsTheThemeAtTheFirstShowingAndOnEveryToggle) {
  using quilora::theme::Theme;
  DataHome home;
  home.write(home.theme_file(), "dark");
  FrameWindow window;
  // window_themes records each theme passed to the window chrome: one at the first showing, here
  // taken from the file.
  EXPECT_EQ(window.window_themes(), std::vector<Theme>{Theme::Dark});
  window.click(".theme-toggle");
  window.click(".theme-toggle");
  // Each of the two toggles adds one more entry, in order, after the entry from the first showing.
  EXPECT_EQ(window.window_themes(), (std::vector<Theme>{Theme::Dark, Theme::Light, Theme::Dark}));
}

TEST(AppFrame, NoDataFolderStartsSignedOutAndLightAndWritesNothing) {
  DataHome home;
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("HOME");
  // With both variables unset the frame finds no data folder. It starts signed out and light,
  // still toggles and signs in, and home.root() must stay empty throughout.
  FrameWindow window;
  EXPECT_TRUE(window.dom().exists("a.btn-outline-sm[href=\"/register\"]"));
  EXPECT_EQ(window.dom().root_attribute("data-theme"), "light");
  window.click(".theme-toggle");
  EXPECT_EQ(window.dom().root_attribute("data-theme"), "dark");
  window.click("a.btn-primary-sm[href=\"/login\"]");
  window.click("button.sign-in-ana");
  EXPECT_EQ(window.dom().texts(".nav-actions > a.btn-primary-sm"), std::vector<std::string>{"Ana"});
  EXPECT_TRUE(fs::is_empty(home.root()));
}

TEST(AppFrame, ThemeFollowsTheFileAndTheToggleAcrossRestarts) {
  struct Case {
    std::optional<std::string> file;
    const char* theme;
  };
  // Only the exact text "dark" selects dark. A trailing newline or different letter case falls
  // back to light, and the file is then rewritten to the theme chosen.
  const Case starts[] = {
      {std::nullopt, "light"}, {"dark", "dark"}, {"dark\n", "light"}, {"DARK", "light"},
      {"light", "light"},
  };
  for (const auto& c : starts) {
    SCOPED_TRACE(c.file.value_or("(no file)"));
    DataHome home;
    if (c.file) home.write(home.theme_file(), *c.file);
    FrameWindow window;
    EXPECT_EQ(window.dom().root_attribute("data-theme"), c.theme);
    EXPECT_EQ(home.read(home.theme_file()), c.theme);  // rewritten at the first showing
    // The toggle's icon contains a circle only in dark mode.
    EXPECT_EQ(window.dom().exists(".theme-toggle circle"), std::string(c.theme) == "dark");
  }

  // One DataHome is shared by both windows below, so the second window reads what the first one
  // wrote.
  DataHome home;
  {
    FrameWindow window;
    window.click(".theme-toggle");
    EXPECT_EQ(window.dom().root_attribute("data-theme"), "dark");
    EXPECT_EQ(home.read(home.theme_file()), "dark");
    window.click(".theme-toggle");
    window.click(".theme-toggle");
    // Each toggle rewrites the file, so after three toggles from light it reads dark.
    EXPECT_EQ(home.read(home.theme_file()), "dark");
  }
  // Built after the scoped window has been destroyed, so it starts from the saved file alone.
  FrameWindow restarted;
  EXPECT_EQ(restarted.dom().root_attribute("data-theme"), "dark");
  EXPECT_TRUE(restarted.dom().exists(".theme-toggle circle"));  // the sun
}

TEST(AppFrame, LanguageSwitchesTheChromeAndStartsEnglishAgain) {
  DataHome home;
  {
    FrameWindow window;
    auto& dom = window.dom();
    // The terms route is still loading, which lets the spinner text show the language change.
    window.click("a[href=\"/terms\"]");
    EXPECT_EQ(dom.text(".spinner-text"), "Loading...");
    window.click(".locale-switcher > button[aria-label=\"Switch language to 🇩🇪 DE\"]");
    EXPECT_EQ(dom.attr("nav.navbar", "data-locale"), "de");
    EXPECT_EQ(dom.attr("footer", "data-locale"), "de");
    EXPECT_EQ(dom.texts(".nav-actions > a"),
              (std::vector<std::string>{"", "Anmelden", "Registrieren"}));
    EXPECT_EQ(dom.attr(".search-input", "placeholder"),
              "Handgemachte Kunst und Kunsthandwerk suchen...");
    EXPECT_EQ(dom.attr(".search-input", "aria-label"),
              "Handgemachte Kunst und Kunsthandwerk suchen...");
    // The sign-in link's aria-label stays in English after the switch; only its visible text is
    // translated.
    EXPECT_EQ(dom.attr(".nav-actions > a.btn-primary-sm", "aria-label"), "Sign in to your account");
    EXPECT_EQ(dom.text(".spinner-text"), "Laden...");
    // Switching language keeps the current route.
    EXPECT_EQ(dom.current_path(), "/terms");
  }
  // The language is not saved: a new window starts in English again.
  FrameWindow restarted;
  EXPECT_EQ(restarted.dom().attr("nav.navbar", "data-locale"), "en");
  EXPECT_EQ(restarted.dom().attr(".search-input", "placeholder"), "Search handmade art and crafts...");
}

TEST(AppFrame, LinksMoveInsideTheWindowOrLeaveItByKind) {
  DataHome home;
  FrameWindow window;
  auto& dom = window.dom();
  // Clicks the selector and returns the route the DOM reports afterwards.
  const auto paths_after = [&](const std::string& selector) {
    window.click(selector);
    return dom.current_path();
  };
  EXPECT_EQ(paths_after("footer a[href=\"/categories/fiber\"]"), "/categories/fiber");
  // The page area shows the path it was routed to.
  EXPECT_EQ(dom.text(".page-path"), "/categories/fiber");
  EXPECT_EQ(paths_after("footer a[href=\"/account/listings\"]"), "/account/listings");
  EXPECT_EQ(paths_after("footer a[href=\"#\"]"), "/account/listings");  // "#" changes nothing
  EXPECT_EQ(paths_after(".cookie-consent a[href=\"/privacy\"]"), "/privacy");
  EXPECT_TRUE(dom.exists(".cookie-consent"));  // following its link does not dismiss it
  EXPECT_EQ(paths_after("nav > a.logo > span.logo-primary"), "/");  // a click inside the anchor
  EXPECT_TRUE(dom.exists(".stand-in-home"));

  // External and download links leave the route at "/" and are recorded in window.opened()
  // instead.
  EXPECT_EQ(paths_after("a.external"), "/");
  EXPECT_EQ(paths_after("a.download"), "/");
  EXPECT_EQ(window.opened().external, std::vector<std::string>{"https://example.com/page"});
  EXPECT_EQ(window.opened().downloads,
            std::vector<std::string>{"/downloads/quilora-linux-x86_64.AppImage"});
}

TEST(AppFrame, SameRouteKindKeepsThePageAndItsState) {
  DataHome home;
  FrameWindow window;
  auto& dom = window.dom();
  // The click count is raised on listing a, then listing b is opened.
  window.click("a.listing-a");
  window.click("button.product-clicks");
  EXPECT_EQ(dom.text("button.product-clicks"), "1");
  window.click("a.listing-b");
  EXPECT_EQ(dom.text(".product-id"), "b");
  // Moving between two listings of the same route kind keeps the product page and its count, and
  // changes only the id.
  EXPECT_EQ(dom.text("button.product-clicks"), "1");  // same component, new props
  // Leaving for another kind of route unmounts the product page, so coming back starts it afresh.
  window.click("a.away");
  window.click("a.logo");
  window.click("a.listing-a");
  EXPECT_EQ(dom.text("button.product-clicks"), "0");  // a new page after leaving
}

TEST(AppFrame, SearchFormOpensTheSearchRouteWithTheFormEncodedText) {
  struct Case {
    const char* typed;
    const char* path;
  };
  // The query is form-encoded. A space becomes +, % and reserved characters are percent-encoded,
  // and ü becomes its UTF-8 bytes %C3%BC. *, -, . and _ stay as they are while ~ becomes %7E, and
  // an empty field still gives "q=".
  const Case cases[] = {
      {"red vase", "/search?q=red+vase"},
      {"", "/search?q="},
      {"50%", "/search?q=50%25"},
      {"a&b=c/ü*-._~", "/search?q=a%26b%3Dc%2F%C3%BC*-._%7E"},
  };
  DataHome home;
  FrameWindow window;
  auto& dom = window.dom();
  // All cases share one window, and each input sets the field before its submit.
  for (const auto& c : cases) {
    dom.input(".search-input", c.typed);
    dom.submit(".search-container > form");
    // The submit's navigation only shows after the UI loop has run until idle.
    run_until_idle();
    EXPECT_EQ(dom.current_path(), c.path) << c.typed;
    EXPECT_TRUE(dom.exists(".stand-in-search"));
  }
}

// The field is not bound to program state, so the text typed before the bar renders again (a
// language switch) is still what a later submit searches for.
TEST(AppFrame, SearchFormKeepsTheTypedTextAcrossALanguageSwitch) {
  DataHome home;
  FrameWindow window;
  auto& dom = window.dom();
  dom.input(".search-input", "red vase");
  window.click(".locale-switcher > button[aria-label=\"Switch language to 🇫🇷 FR\"]");
  ASSERT_EQ(dom.attr("nav.navbar", "data-locale"), "fr");
  // Submitting after the French re-render uses the text typed before it.
  dom.submit(".search-container > form");
  run_until_idle();
  EXPECT_EQ(dom.current_path(), "/search?q=red+vase");
  EXPECT_EQ(dom.attr("nav.navbar", "data-locale"), "fr");  // nothing else of the bar changes
}

TEST(AppFrame, ErrorCardReplacesOnlyThePageAreaUntilTryAgain) {
  DataHome home;
  FrameWindow window;
  auto& dom = window.dom();
  window.click("a.icon-btn[href=\"/cart\"]");  // the stand-in cart page fails to render
  // The error card sits inside main, and the home page content is gone.
  EXPECT_TRUE(dom.exists("main > div.error-boundary .error-boundary-title"));
  EXPECT_FALSE(dom.exists(".stand-in-home"));
  // Nothing outside main changes: the same four top-level elements are still there.
  EXPECT_EQ(top_level_tags(dom), (std::vector<std::string>{"nav.navbar", "main.",
                                                           "footer.site-footer",
                                                           "div.cookie-consent"}));
  // Try Again links to "/". It clears the card and loads the home page again, listings included.
  window.click(".error-boundary-card > a.btn-primary-lg");
  EXPECT_FALSE(dom.exists(".error-boundary"));
  EXPECT_EQ(dom.current_path(), "/");
  EXPECT_EQ(dom.text(".home-status"), "8 listings");
  window.click("footer a[href=\"/terms\"]");  // the router works again
  EXPECT_EQ(dom.current_path(), "/terms");
}

}  // namespace
