/*
 * Renders the reviews section and the similar-items section under a listing. Each has its own
 * resource keyed by the listing id, which yields nullopt when the request fails. A non-empty list
 * is shown as cards. An empty review list falls back to the DemoReviews component, and an empty
 * similar list to a line of muted text.
 */
#include "frontend/src/pages/catalogue/product_sections.hpp"

#include <optional>
#include <vector>

#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/ui/format_price.hpp"
#include "frontend/src/ui/listing_card.hpp"
#include "frontend/src/ui/review_stars.hpp"
#include "frontend/src/ui/spinner.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages::catalogue {

using namespace platform::reactive;
using api::Review;
using api::SearchResultItem;

namespace {

Task<std::optional<std::vector<Review>>> load_reviews(std::string listing_id) {
  auto answer = co_await api::get_listing_reviews(std::move(listing_id));
  // A failed request becomes nullopt, which the section renders as a spinner.
  if (!answer) co_return std::nullopt;
  co_return std::move(*answer);
}

Task<std::optional<std::vector<SearchResultItem>>> load_similar(std::string listing_id) {
  auto answer = co_await api::get_similar_listings(std::move(listing_id));
  if (!answer) co_return std::nullopt;
  co_return std::move(*answer);
}

Element review_card(const Review& review) {
  return div({cls("review-card")},
             div({cls("review-header")}, div({cls("reviewer-name")}, review.reviewer_id),
                 div({cls("review-date")}, review.created_at)),
             ui::star_rating(review.rating), h4({cls("review-title")}, review.title),
             p({cls("review-body")}, review.body));
}

Element sample_card(const std::string& key_text) {
  // The sample cards get explicit keys "0" to "2", so the three identical siblings stay distinct.
  return div({cls("review-card"), key(key_text)},
             div({cls("review-header")}, div({cls("reviewer-name")}, "Happy Customer"),
                 div({cls("review-date")}, "2 weeks ago")),
             ui::star_rating(5),
             p({cls("review-body")},
               "\"Absolutely beautiful piece! The craftsmanship is incredible.\""));
}

}  // namespace

Element DemoReviews() {
  return div({cls("reviews-list")}, sample_card("0"), sample_card("1"), sample_card("2"));
}

Element ReviewSection(const SectionProps& props) {
  auto load = use_resource([id = props.listing_id] { return load_reviews(id); });
  if (load.pending()) return nothing();
  // `get` returns an optional wrapped around the loaded optional; if either one is empty, the
  // section shows the spinner.
  const auto value = load.get();
  if (!value || !*value) return ui::spinner("Loading reviews...");
  const std::vector<Review>& reviews = **value;

  // DemoReviews is mounted as a component and is replaced by a plain list only when reviews exist.
  Element body = component(DemoReviews);
  if (!reviews.empty()) {
    std::vector<Element> cards;
    // The cards follow the order the server returned.
    for (const Review& review : reviews) cards.push_back(review_card(review));
    body = div({cls("reviews-list")}, std::move(cards));
  }
  return section({cls("reviews-section"), aria("label", "Product reviews")},
                 h2({cls("section-heading")}, "Reviews"), std::move(body));
}

Element SimilarSection(const SectionProps& props) {
  auto load = use_resource([id = props.listing_id] { return load_similar(id); });
  if (load.pending()) return nothing();
  const auto value = load.get();
  // The message is explicit, so it stays English in every language.
  if (!value || !*value) return ui::spinner("Loading...");
  const std::vector<SearchResultItem>& items = **value;

  // This is the default body for an empty list and is replaced below when items exist.
  Element body = p({cls("text-muted")}, "No similar items found.");
  if (!items.empty()) {
    std::vector<Element> cards;
    for (const SearchResultItem& item : items) {
      // No image is passed, so each card shows its placeholder picture; the price is formatted
      // here.
      cards.push_back(ui::listing_card({.href = "/listings/" + item.id,
                                        .title = item.title,
                                        .price = ui::format_price(item.price)}));
    }
    body = div({cls("listing-grid")}, std::move(cards));
  }
  return section({cls("section"), aria("label", "Similar items")},
                 h2({cls("section-heading")}, "Similar Items"), std::move(body));
}

}  // namespace quilora::pages::catalogue
