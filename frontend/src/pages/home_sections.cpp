/*
 * Renders the home page's four static sections from text built into the code. The category grid
 * and the selling points come from constexpr tables of string views, and each row becomes one card
 * in table order. str turns each view into the std::string handed to the element builders. Nothing
 * here reads a signal or loads data, so every render produces the same markup.
 */
#include "frontend/src/pages/home_sections.hpp"

#include <string_view>
#include <vector>

namespace quilora::pages {

using namespace platform::reactive;

namespace {

// One category link: its visible label, its route path, and a glyph shown above the label.
struct CategoryCard {
  std::string_view name;
  std::string_view target;
  std::string_view icon;
};

// Ten entries, rendered in this order; adding a row adds a card with no other change.
constexpr CategoryCard kCategories[] = {
    {"Art & Painting", "/categories/art", "\U0001F3A8"},
    {"Jewelry", "/categories/jewelry", "\U0001F48D"},
    {"Ceramics", "/categories/ceramics", "\U0001F3FA"},
    {"Fiber & Textiles", "/categories/fiber", "\U0001F9F6"},
    {"Home Decor", "/categories/home-decor", "\U0001F5BC"},
    {"Woodworking", "/categories/woodworking", "\U0001FAB5"},
    {"Glass Art", "/categories/glass", "\U0001F52E"},
    {"Paper Crafts", "/categories/paper", "\U0001F4DC"},
    {"Candles & Soap", "/categories/body", "\U0001F56F"},
    {"Supplies & Kits", "/categories/supplies", "\U0001F9F0"},
};

struct SellingPoint {
  std::string_view icon;
  std::string_view title;
  std::string_view text;
};

// Four points, one feature card each, in table order.
constexpr SellingPoint kSellingPoints[] = {
    {"\U0001F3AF", "Direct from Maker",
     "Every purchase goes directly to the artisan. No middlemen, fair prices."},
    {"\u2728", "Unique & Original", "Each piece is handmade and one-of-a-kind. No mass production."},
    {"\U0001F512", "Secure Payments",
     "Bitcoin, Lightning, crypto, bank transfer - you choose how to pay."},
    {"\U0001F30D", "Global Community", "Connect with makers from over 50 countries worldwide."},
};

// Copies a view into an owned string. The views point at string literals, so they remain valid for
// the whole program.
std::string str(std::string_view s) { return std::string(s); }

}  // namespace

Element HeroSection() {
  return section(
      {cls("hero")},
      div({cls("hero-content")},
          h1({cls("hero-title")}, "Handmade with ", span({cls("text-accent")}, "heart"),
             ", crafted by ", span({cls("text-primary")}, "hand")),
          p({cls("hero-subtitle")},
            "Discover unique art and crafts from independent makers around the world. Every "
            "piece tells a story."),
          div({cls("hero-actions")},
              a({cls("btn-primary-lg"), href("/search")}, "Explore Collections"),
              a({cls("btn-outline-lg"), href("/register")}, "Start Selling"))));
}

Element CategoryGrid() {
  std::vector<Element> cards;
  for (const CategoryCard& c : kCategories) {
    cards.push_back(a({cls("category-card"), href(str(c.target))},
                      div({cls("category-icon")}, str(c.icon)),
                      div({cls("category-name")}, str(c.name))));
  }
  return section({cls("section")}, h2({cls("section-heading")}, "Shop by Category"),
                 div({cls("category-grid")}, std::move(cards)));
}

Element WhyQuilora() {
  std::vector<Element> cards;
  for (const SellingPoint& point : kSellingPoints) {
    cards.push_back(div({cls("feature-card")},
                        div({cls("feature-icon"), aria("hidden", "true")}, str(point.icon)),
                        h3({cls("feature-title")}, str(point.title)),
                        p({cls("feature-desc")}, str(point.text))));
  }
  return section({cls("why-section")},
                 div({cls("why-inner")}, h2({cls("section-heading")}, "Why Quilora?"),
                     div({cls("features-grid")}, std::move(cards))));
}

Element DesktopCta() {
  return section(
      {cls("dl-cta")},
      div({cls("dl-cta-inner")},
          div(h2({cls("dl-cta-title")}, "Take Quilora with you"),
              p({cls("dl-cta-text")},
                "Native apps for Windows, macOS, and Linux \u2014 the same marketplace, open in "
                "one click.")),
          div({cls("dl-cta-actions")},
              a({cls("btn-primary-lg"), href("/downloads")}, "Get the App"))));
}

}  // namespace quilora::pages
