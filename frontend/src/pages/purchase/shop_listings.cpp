/*
 * Renders a shop's listing grid. It loads the shop's listings and renders nothing while they are
 * pending. It then draws one card per listing, or six placeholder cards when the load failed or
 * returned none.
 */
#include "frontend/src/pages/purchase/shop_listings.hpp"

#include <optional>
#include <vector>

#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/ui/format_price.hpp"
#include "frontend/src/ui/listing_card.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages {

using namespace platform::reactive;
using Listings = std::vector<api::ShopListing>;

namespace {

Task<std::optional<Listings>> load_listings(std::string shop_id) {
  co_return api::ok_or_none(co_await api::get_shop_listings(std::move(shop_id)));
}

Element card(const api::ShopListing& listing) {
  return ui::listing_card({.href = "/listings/" + listing.id,
                           .title = listing.title,
                           .price = ui::format_price(listing.price)});
}

// No camera glyph: the placeholders' picture boxes stay empty.
Element placeholder_card(int n) {
  const std::string number = std::to_string(n);
  // For n = 0 through 5 the prices run 45, 65, and so on up to 145 dollars. The links go from
  // /listings/shop-listing-0 to -5.
  return ui::listing_card({.href = "/listings/shop-listing-" + number,
                           .title = "Ceramic Piece " + number,
                           .price = ui::dollars(45.0 + 20.0 * n),
                           .placeholder_glyph = ""});
}

}  // namespace

Element ShopListings(const ShopListingsProps& props) {
  // A new shop id in the props reloads the listings.
  const auto shop_id = use_prop_signal(props.shop_id);
  auto load = use_resource([shop_id] { return load_listings(shop_id.get()); });
  if (load.pending()) return nothing();
  const std::optional<std::optional<Listings>> loaded = load.get();
  std::vector<Element> cards;
  // Real cards appear only when both optionals are set and the list is not empty.
  if (loaded && *loaded && !(*loaded)->empty()) {
    for (const api::ShopListing& listing : **loaded) cards.push_back(card(listing));
  } else {
    for (int n = 0; n < 6; ++n) cards.push_back(placeholder_card(n));
  }
  return div({cls("listing-grid")}, std::move(cards));
}

}  // namespace quilora::pages
