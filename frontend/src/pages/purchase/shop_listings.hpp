#pragma once
// The listing grid of a shop page. A failed load and a shop without listings both show six
// fixed placeholder cards.

#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::pages {

struct ShopListingsProps {
  std::string shop_id;
  bool operator==(const ShopListingsProps&) const = default;
};

platform::reactive::Element ShopListings(const ShopListingsProps& props);

}  // namespace quilora::pages
