/*
 * Builds the catalogue's listing card as one link wrapping the picture and the info block, and
 * formats fixed dollar figures for placeholder cards.
 */
#include "frontend/src/ui/listing_card.hpp"

#include <charconv>
#include <iterator>

namespace quilora::ui {

using namespace platform::reactive;

Element ListingCard(const ListingCardProps& props) {
  // The image text is used as given; the placeholder glyph stands in only when that text is empty.
  Element picture =
      props.image.empty()
          ? div({cls("listing-image-placeholder"), aria("hidden", "true")}, props.placeholder_glyph)
          : img({cls("listing-image"), attr("src", props.image), attr("alt", props.title)});
  std::optional<Element> shop;
  if (props.shop) shop = div({cls("listing-shop")}, *props.shop);
  return a({cls("listing-card"), href(props.href)}, std::move(picture),
           div({cls("listing-info")}, std::move(shop), div({cls("listing-title")}, props.title),
               div({cls("listing-price")}, props.price)));
}

std::string dollars(double amount) {
  char digits[400];  // enough for any double in fixed notation
  const auto result =
      std::to_chars(std::begin(digits), std::end(digits), amount, std::chars_format::fixed, 2);
  // result.ptr marks the end of the written digits: 19.99 gives "$19.99" and -2.5 gives "$-2.50".
  return "$" + std::string(digits, result.ptr);
}

}  // namespace quilora::ui
