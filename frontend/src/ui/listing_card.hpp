#pragma once
// The listing card of the catalogue grids: a link to a product page with a picture (or its
// placeholder), an optional shop line, the title and the price text.
//
//   listing_card({.href = "/listings/" + l.id, .shop = l.shop_id, .title = l.title,
//                 .price = format_price(l.price.amount, l.price.currency)})

#include <optional>
#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::ui {

struct ListingCardProps {
  std::string href{};
  std::optional<std::string> shop{};  // "div.listing-shop", only when given
  std::string title{};
  std::string price{};  // already formatted
  // A non-empty image becomes "img.listing-image"; otherwise the placeholder box holds
  // `placeholder_glyph` (which may be empty).
  std::string image{};
  std::string placeholder_glyph = "\U0001F4F7";

  bool operator==(const ListingCardProps&) const = default;
};

platform::reactive::Element ListingCard(const ListingCardProps& props);

inline platform::reactive::Element listing_card(ListingCardProps props) {
  return platform::reactive::component(ListingCard, std::move(props));
}

// "$" and a dollar figure with two decimals, for the fixed prices of placeholder cards.
std::string dollars(double amount);

}  // namespace quilora::ui
