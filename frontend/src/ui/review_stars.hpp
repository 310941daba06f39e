#pragma once
// A rating out of five as stars: "★★★☆☆" for 3. Any rating outside 1..5 shows five empty stars
// (a server may send 0 or 7), while the label keeps the raw number.

#include <cstdint>
#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::ui {

// r filled stars (U+2605) then 5 - r empty ones (U+2606) for r in 1..5, else five empty ones.
std::string review_stars(std::int64_t rating);

// "div.review-stars" with aria-label "{rating} out of 5 stars" holding review_stars(rating).
platform::reactive::Element star_rating(std::int64_t rating);

}  // namespace quilora::ui
