#pragma once
// The home page's grid of listing cards: page 1 of all listings, eight per page, in the
// server's order. Suspends while its first load is pending; a failed load shows eight fixed
// placeholder cards, an empty answer a sentence.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element FeaturedListings();

}  // namespace quilora::pages
