/*
 * Turns a rating into five star characters and wraps them with an accessible label.
 */
#include "frontend/src/ui/review_stars.hpp"

namespace quilora::ui {

using namespace platform::reactive;

std::string review_stars(std::int64_t rating) {
  const std::int64_t filled = rating >= 1 && rating <= 5 ? rating : 0;
  std::string stars;
  for (std::int64_t n = 0; n < 5; ++n) stars += n < filled ? "\u2605" : "\u2606";
  return stars;
}

Element star_rating(std::int64_t rating) {
  // The label keeps the raw rating, so 7 reads "7 out of 5 stars" beside five empty stars.
  return div({cls("review-stars"), aria("label", std::to_string(rating) + " out of 5 stars")},
             review_stars(rating));
}

}  // namespace quilora::ui
