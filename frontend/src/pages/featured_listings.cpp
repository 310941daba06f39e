/*
 * Fetches the first eight listings once and renders them as a section of linked cards, under a
 * heading with a link to the full search. FeaturedListings renders nothing until the resource
 * settles. content then shows fixed placeholder cards for a failed load, a sentence for an empty
 * list, and one card per listing otherwise.
 */
#include "frontend/src/pages/featured_listings.hpp"

#include <optional>
#include <string>
#include <vector>

#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/ui/format_price.hpp"
#include "frontend/src/ui/listing_card.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages {

using namespace platform::reactive;
using api::ListingSummary;
using Listings = std::vector<ListingSummary>;

namespace {

// None when the request failed in any way; the error text is dropped.
Task<std::optional<Listings>> load_first_page() {
  // Asks for page 1 with a page size of 8, the same count the placeholder grid uses.
  auto answer = co_await api::get_listings(1, 8);
  if (!answer) co_return std::nullopt;
  co_return std::move(answer->data);
}

Element card(const ListingSummary& listing) {
  return ui::listing_card({.href = "/listings/" + listing.id,
                           .shop = listing.shop_id,
                           .title = listing.title,
                           .price = ui::format_price(listing.price.amount, listing.price.currency)});
}

// n runs from 0 to 7, so prices go from 20 + 15 x 0 = 20 to 20 + 15 x 7 = 125 dollars. Their links
// and shop name are built in, not taken from the server.
Element placeholder_card(int n) {
  const std::string number = std::to_string(n);
  return ui::listing_card({.href = "/listings/listing-" + number,
                           .shop = "Artisan Workshop",
                           .title = "Handcrafted Item " + number,
                           .price = ui::dollars(20.0 + 15.0 * n)});
}

Element grid(std::vector<Element> cards) {
  return div({cls("listing-grid")}, std::move(cards));
}

Element content(const std::optional<Listings>& listings) {
  std::vector<Element> cards;
  // A failed request reaches this branch, and so does a resource that holds no value.
  if (!listings) {
    for (int n = 0; n < 8; ++n) cards.push_back(placeholder_card(n));
    return grid(std::move(cards));
  }
  if (listings->empty()) return p({cls("empty-msg")}, "No listings yet. Be the first to list!");
  for (const ListingSummary& listing : *listings) cards.push_back(card(listing));
  return grid(std::move(cards));
}

}  // namespace

Element FeaturedListings() {
  auto load = use_resource([] { return load_first_page(); });
  if (load.pending()) return nothing();
  // The outer optional is empty when the resource has no value yet; that case is passed on as an
  // empty inner value and shown like a failed request.
  const std::optional<std::optional<Listings>> value = load.get();
  return section({cls("section")},
                 div({cls("section-header")}, h2({cls("section-heading")}, "Featured Listings"),
                     a({cls("view-all-link"), href("/search")}, "View All \u2192")),
                 content(value ? *value : std::nullopt));
}

}  // namespace quilora::pages
