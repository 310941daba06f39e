/*
 * Builds the footer from three constant link tables and the current locale, which it reads from
 * the locale signal on each render. Each table becomes one column whose heading and anchors are
 * translated at render time, except entries marked fixed.
 */
#include "frontend/src/lib/footer.hpp"

#include <string>
#include <string_view>

#include "frontend/src/i18n/translate.hpp"
#include "frontend/src/lib/locale_context.hpp"

namespace quilora::app {

using namespace platform::reactive;
using i18n::Locale;

namespace {

struct FooterLink {
  std::string_view target;
  std::string_view key;  // a translation key, or fixed text when `fixed`
  bool fixed = false;
};

constexpr FooterLink kBrowse[] = {
    {"/categories/art", "art"},
    {"/categories/jewelry", "jewelry"},
    {"/categories/ceramics", "ceramics"},
    {"/categories/fiber", "fiber_textiles"},
    {"/categories/home-decor", "home_decor"},
};
constexpr FooterLink kSell[] = {
    {"/account/listings", "my_shop"},
    {"/register", "open_shop"},
    {"#", "seller_guide"},
};
// "Desktop App" is marked fixed because the table has no such key; translate would return it
// unchanged anyway.
constexpr FooterLink kSupport[] = {
    {"#", "help_center"},
    {"/downloads", "Desktop App", true},
    {"/privacy", "privacy"},
    {"/terms", "terms"},
};

// Taking the array by reference lets N be deduced from each table's length, for example 5 anchors
// for kBrowse and 3 for kSell.
template <std::size_t N>
Element column(Locale locale, std::string_view heading_key, const FooterLink (&links)[N]) {
  std::vector<Element> anchors;
  for (const FooterLink& link : links) {
    std::string_view label = link.fixed ? link.key : i18n::translate(locale, link.key);
    // Both the target and the label are copied into std::string before the anchor is built.
    anchors.push_back(a({href(std::string(link.target))}, std::string(label)));
  }
  return div(h4({cls("footer-heading-sm")}, std::string(i18n::translate(locale, heading_key))),
             div({cls("footer-links")}, std::move(anchors)));
}

}  // namespace

Element Footer() {
  const Locale locale = use_locale().get();
  auto t = [locale](std::string_view key) { return std::string(i18n::translate(locale, key)); };
  return footer(
      {cls("site-footer"), data("locale", std::string(i18n::locale_code(locale))),
       role("contentinfo")},
      div({cls("footer-grid")},
          div(h3({cls("footer-heading")}, "Quilora"), p({cls("footer-text")}, t("empowering"))),
          column(locale, "browse", kBrowse), column(locale, "sell", kSell),
          column(locale, "support", kSupport)),
      p({cls("footer-copyright")}, t("copyright")));
}

}  // namespace quilora::app
