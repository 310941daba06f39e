#pragma once
// The two sections under a loaded listing. Each loads once, by the listing id, without a token;
// while its load is pending it renders nothing, and a failed load leaves a spinner in its place.

#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::pages::catalogue {

struct SectionProps {
  std::string listing_id;
  bool operator==(const SectionProps&) const = default;
};

// The listing's reviews with their stars, or three fixed sample cards when it has none.
platform::reactive::Element ReviewSection(const SectionProps& props);

// The sample cards shown for a listing without reviews.
platform::reactive::Element DemoReviews();

// Listings like this one, as cards linking to their pages; the picture is always the placeholder.
platform::reactive::Element SimilarSection(const SectionProps& props);

}  // namespace quilora::pages::catalogue
