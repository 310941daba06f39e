#pragma once
// The page of one listing ("/listings/:id"): head elements and structured data, a placeholder
// gallery, title, price, description, the quantity chooser, "Add to Cart" (the only request that
// carries the token), the accepted payment methods, then the reviews and similar items.
//
// The dispatch keys the page by its id, so another listing's id is a new showing: quantity 1,
// no message, no notice, and fresh loads for the page and both sections.

#include <cstdint>
#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::pages::catalogue {

struct ProductProps {
  std::string id;
  bool operator==(const ProductProps&) const = default;
};

platform::reactive::Element ProductPage(const ProductProps& props);

// The quantity chooser's steps: "-" stops at 1, "+" at the largest 32-bit value (no wrap).
std::int32_t quantity_down(std::int32_t quantity);
std::int32_t quantity_up(std::int32_t quantity);

}  // namespace quilora::pages::catalogue
