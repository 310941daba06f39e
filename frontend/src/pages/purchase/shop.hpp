#pragma once
// One seller's shop: its header (name, description, rating, number of listings) and its
// listing grid. A shop that cannot be loaded shows one sentence and is marked noindex.

#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::pages {

struct ShopProps {
  std::string id;  // as in the route; used for the load only
  bool operator==(const ShopProps&) const = default;
};

platform::reactive::Element ShopPage(const ShopProps& props);

}  // namespace quilora::pages
