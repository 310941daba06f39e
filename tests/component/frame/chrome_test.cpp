// The chrome's own pieces on TestDom: footer and language switcher in every language, the theme
// toggle's icons, the cookie banner and the error card. App wires them together (app_test.cpp).

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/src/cookie_consent/cookie_consent.hpp"
#include "frontend/src/error_boundary/app_error_boundary.hpp"
#include "frontend/src/lib/footer.hpp"
#include "frontend/src/lib/locale_context.hpp"
#include "frontend/src/lib/locale_switcher.hpp"
#include "frontend/src/theme/theme_context.hpp"
#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"

namespace {

using namespace platform::reactive;
using platform::async::run_until_idle;
using platform::testing::TestApp;
using quilora::theme::Theme;

// Gives the pieces their context, the locale and a theme signal that starts light, and renders the
// switcher, toggle, footer and cookie banner side by side. Tests can then drive each piece without
// the full app.
Element Chrome() {
  quilora::app::provide_locale();
  provide_context(use_signal(Theme::Light));
  return fragment(component(quilora::app::LocaleSwitcher), component(quilora::theme::ThemeToggle),
                  component(quilora::app::Footer),
                  component(quilora::cookie_consent::CookieConsent));
}

// Collects one attribute from every match in document order, with "-" for a missing attribute, so
// an absent attribute stays distinct from an empty one.
std::vector<std::string> attrs_of(const platform::testing::TestDom& dom, const char* selector,
                                  const char* name) {
  std::vector<std::string> out;
  for (const auto& node : dom.query_all(selector)) out.push_back(node.attr(name).value_or("-"));
  return out;
}

TEST(Footer, ShowsItsColumnsAndCopyrightAndFollowsTheLanguage) {
  TestApp app(component(Chrome));
  auto& dom = app.dom();
  const auto footer = dom.get("footer.site-footer");
  EXPECT_EQ(footer.attr("role"), "contentinfo");
  // There are four columns. Only the first has the brand heading; the other headings are checked
  // per language below.
  EXPECT_EQ(dom.count(".footer-grid > div"), 4u);
  EXPECT_EQ(dom.text(".footer-grid > div > h3.footer-heading"), "Quilora");
  EXPECT_EQ(attrs_of(dom, ".footer-links a", "href"),
            (std::vector<std::string>{"/categories/art", "/categories/jewelry",
                                      "/categories/ceramics", "/categories/fiber",
                                      "/categories/home-decor", "/account/listings", "/register",
                                      "#", "#", "/downloads", "/privacy", "/terms"}));
  // None of the twelve footer links carries a class.
  EXPECT_EQ(attrs_of(dom, ".footer-links a", "class"), std::vector<std::string>(12, "-"));

  struct Case {
    const char* button;
    const char* code;
    std::vector<std::string> headings;
    std::vector<std::string> links;
    const char* text;
    const char* copyright;
  };
  // Each case switches language and checks every translated text. The Desktop App link and the
  // brand heading read the same in each language.
  const Case cases[] = {
      {"🇬🇧 EN", "en", {"Browse", "Sell", "Support"},
       {"Art", "Jewelry", "Ceramics", "Fiber & Textiles", "Home Decor", "My Shop", "Open a Shop",
        "Seller Guide", "Help Center", "Desktop App", "Privacy Policy", "Terms of Service"},
       "Empowering artisans worldwide. Every purchase supports independent makers.",
       "© Quilora. All rights reserved."},
      {"🇩🇪 DE", "de", {"Durchsuchen", "Verkaufen", "Support"},
       {"Kunst", "Schmuck", "Keramik", "Faser & Textilien", "Wohnkultur", "Mein Shop",
        "Shop eröffnen", "Verkäuferleitfaden", "Hilfe-Center", "Desktop App", "Datenschutz",
        "Nutzungsbedingungen"},
       "Wir unterstützen Kunsthandwerker weltweit. Jeder Kauf unterstützt unabhängige Schöpfer.",
       "© Quilora. Alle Rechte vorbehalten."},
      {"🇯🇵 JA", "ja", {"ブラウズ", "販売", "サポート"},
       {"アート", "ジュエリー", "陶芸", "繊維とテキスタイル", "ホームデコ", "マイショップ",
        "ショップを開く", "セラーガイド", "ヘルプセンター", "Desktop App", "プライバシーポリシー",
        "利用規約"},
       "世界中の職人を支援します。すべての購入が独立した作り手を支えます。",
       "© Quilora. 無断転載を禁じます。"},
  };
  for (const auto& c : cases) {
    // The button is found by its aria-label, which contains the button's own label.
    dom.click(std::string(".locale-switcher button[aria-label=\"Switch language to ") + c.button +
              "\"]");
    // The new language only reaches the DOM after the UI loop has run until idle.
    run_until_idle();
    EXPECT_EQ(dom.attr("footer.site-footer", "data-locale"), c.code);
    EXPECT_EQ(dom.texts(".footer-heading-sm"), c.headings) << c.code;
    EXPECT_EQ(dom.texts(".footer-links a"), c.links) << c.code;
    EXPECT_EQ(dom.text(".footer-text"), c.text);
    EXPECT_EQ(dom.text(".footer-heading"), "Quilora");
    EXPECT_EQ(dom.text("footer > p.footer-copyright"), c.copyright);
  }
}

TEST(LocaleSwitcher, MarksTheCurrentLanguageAndSwitchesOnClick) {
  TestApp app(component(Chrome));
  auto& dom = app.dom();
  const auto group = dom.get(".locale-switcher");
  EXPECT_EQ(group.attr("role"), "group");
  EXPECT_EQ(group.attr("aria-label"), "Language selector");
  const std::vector<std::string> labels{"🇬🇧 EN", "🇪🇸 ES", "🇫🇷 FR", "🇩🇪 DE", "🇯🇵 JA", "🇨🇳 ZH"};
  EXPECT_EQ(dom.texts(".locale-switcher > button"), labels);
  std::vector<std::string> aria_labels;
  for (const auto& l : labels) aria_labels.push_back("Switch language to " + l);
  EXPECT_EQ(attrs_of(dom, ".locale-switcher > button", "aria-label"), aria_labels);

  auto expect_active = [&](std::size_t active) {
    // Exactly one button is active. It gets the extra locale-active class and aria-current "true",
    // while the other five read "false".
    std::vector<std::string> classes(6, "locale-btn"), current(6, "false");
    classes[active] = "locale-btn locale-active";
    current[active] = "true";
    EXPECT_EQ(attrs_of(dom, ".locale-switcher > button", "class"), classes);
    EXPECT_EQ(attrs_of(dom, ".locale-switcher > button", "aria-current"), current);
  };
  expect_active(0);
  dom.click(".locale-switcher > button[aria-label=\"Switch language to 🇨🇳 ZH\"]");
  run_until_idle();
  expect_active(5);
  // Clearing the recorded batches lets the next click's DOM updates be checked on their own.
  dom.clear_batches();
  dom.click(".locale-switcher > button.locale-active");  // the active one again
  run_until_idle();
  expect_active(5);
  // Choosing the language that is already active must yield only empty batches, that is, no DOM
  // change at all.
  for (const auto& batch : dom.batches()) EXPECT_TRUE(batch.empty());
}

TEST(ThemeToggle, ShowsTheThemeAClickSwitchesTo) {
  TestApp app(component(Chrome));
  auto& dom = app.dom();
  const auto toggle = dom.get("button.icon-btn.theme-toggle");
  EXPECT_EQ(toggle.attr("aria-label"), "Toggle dark mode");
  const auto icon = dom.get("button.theme-toggle > svg");
  // The icon's frame attributes are the same in both themes; only its shapes change.
  for (auto [name, value] : {std::pair{"width", "20"}, {"height", "20"}, {"viewBox", "0 0 24 24"},
                             {"fill", "none"}, {"stroke", "currentColor"}, {"stroke-width", "2"},
                             {"stroke-linecap", "round"}, {"stroke-linejoin", "round"}}) {
    EXPECT_EQ(icon.attr(name), value) << name;
  }
  EXPECT_EQ(dom.attr("button.theme-toggle path", "d"),
            "M21 12.79A9 9 0 1 1 11.21 3 7 7 0 0 0 21 12.79z");  // the moon, in light mode

  dom.click("button.theme-toggle");
  run_until_idle();
  // In dark mode the path is replaced by a circle of radius 5 and eight lines.
  EXPECT_FALSE(dom.exists("button.theme-toggle path"));
  EXPECT_EQ(dom.attr("button.theme-toggle circle", "r"), "5");
  std::vector<std::string> rays;
  for (const auto& line : dom.query_all("button.theme-toggle line")) {
    rays.push_back(*line.attr("x1") + "," + *line.attr("y1") + "-" + *line.attr("x2") + "," +
                   *line.attr("y2"));
  }
  // The lines are compared in document order.
  EXPECT_EQ(rays, (std::vector<std::string>{"12,1-12,3", "12,21-12,23", "4.22,4.22-5.64,5.64",
                                            "18.36,18.36-19.78,19.78", "1,12-3,12", "21,12-23,12",
                                            "4.22,19.78-5.64,18.36", "18.36,5.64-19.78,4.22"}));
  // The label is the same in both themes.
  EXPECT_EQ(dom.attr("button.theme-toggle", "aria-label"), "Toggle dark mode");

  dom.click("button.theme-toggle");
  run_until_idle();
  // A second click brings the path back.
  EXPECT_TRUE(dom.exists("button.theme-toggle path"));
}

TEST(CookieConsent, EitherButtonHidesTheBannerAndNothingElse) {
  for (const char* which : {"btn-primary-sm", "btn-outline-sm"}) {  // Accept All, Reject
    // A fresh app per button, so the banner is there again for the second run.
    TestApp app(component(Chrome));
    auto& dom = app.dom();
    const auto banner = dom.get("div.cookie-consent");
    EXPECT_EQ(banner.attr("role"), "dialog");
    EXPECT_EQ(banner.attr("aria-label"), "Cookie consent");
    EXPECT_EQ(dom.text(".cookie-consent > .cookie-consent-content > p"),
              "We use essential cookies for site functionality and analytics. By continuing, "
              "you accept our Privacy Policy.");
    EXPECT_EQ(dom.attr(".cookie-consent p > a", "href"), "/privacy");
    EXPECT_EQ(dom.texts(".cookie-consent-actions > button"),
              (std::vector<std::string>{"Accept All", "Reject Non-Essential"}));
    EXPECT_EQ(attrs_of(dom, ".cookie-consent-actions > button", "class"),
              (std::vector<std::string>{"btn-primary-sm", "btn-outline-sm"}));

    // The footer's HTML is captured before the click to show that dismissing the banner changes
    // nothing else.
    const std::string footer_before = dom.get("footer").html();
    dom.click(std::string(".cookie-consent-actions > button.") + which);
    run_until_idle();
    EXPECT_FALSE(dom.exists(".cookie-consent")) << which;
    EXPECT_EQ(dom.get("footer").html(), footer_before);
  }
}

// ---- the error card ----

Element Exploding() { throw std::runtime_error("page failed"); }

// A context signal switches the boundary's child from a plain div to a component that throws. The
// break button lies outside the boundary, so it should survive the failure.
Element Guarded() {
  auto fail = use_signal(false);
  provide_context(fail);
  return fragment(
      button({cls("break"), on_click([fail] { fail.set(true); })}, "break"),
      quilora::error_boundary::AppErrorBoundary(
          fail.get() ? component(Exploding) : div({cls("page")}, "page")));
}

TEST(AppErrorBoundary, ReplacesOnlyItsChildrenWithTheCardUntilTryAgain) {
  TestApp app(component(Guarded));
  auto& dom = app.dom();
  EXPECT_TRUE(dom.exists(".page"));
  dom.click("button.break");
  run_until_idle();
  EXPECT_FALSE(dom.exists(".page"));
  // The button outside the boundary is still rendered.
  EXPECT_TRUE(dom.exists("button.break"));
  EXPECT_EQ(dom.attr("div.error-boundary", "role"), "alert");
  // The card has four children, in this order: the icon, the title, the text and the Try Again
  // link.
  EXPECT_EQ(dom.texts("div.error-boundary > div.error-boundary-card > *"),
            (std::vector<std::string>{"\u26A0\uFE0F", "Something went wrong",
                                      "An unexpected error occurred. Please try again.",
                                      "Try Again"}));
  EXPECT_EQ(dom.get(".error-boundary-card > div").attr("class"), "error-boundary-icon");
  EXPECT_EQ(dom.get(".error-boundary-card > h2").attr("class"), "error-boundary-title");
  EXPECT_EQ(dom.get(".error-boundary-card > p").attr("class"), "error-boundary-text");
  // Try Again is a plain link to "/".
  EXPECT_EQ(dom.attr(".error-boundary-card > a.btn-primary-lg", "href"), "/");
  EXPECT_EQ(dom.html().find("page failed"), std::string::npos);  // no detail of the error
}

}  // namespace
