/*
 * Renders one shop page. ShopPage loads the shop for the id in its props and renders nothing while
 * that load is pending. It shows not_found when no shop came back. Otherwise it sets the head from
 * the shop and renders the header and the ShopListings grid.
 */
#include "frontend/src/pages/purchase/shop.hpp"

#include <optional>

#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/pages/purchase/shop_listings.hpp"
#include "frontend/src/pages/purchase/text_forms.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;
using api::ShopDetail;

namespace {

Task<std::optional<ShopDetail>> load_shop(std::string id) {
  // Reduced to an optional ShopDetail; ShopPage treats an empty one as not found.
  co_return api::ok_or_none(co_await api::get_shop(std::move(id)));
}

Element not_found() {
  head::title("Shop Not Found - Quilora");
  head::meta_name("robots", "noindex, follow");
  return div({cls("shop-page")}, p({cls("text-muted")}, "Shop not found or unavailable."));
}

void declare_head(const ShopDetail& shop) {
  const std::string share_title = shop.name + " - Quilora Shop";
  head::title(shop.name + " - Quilora");
  // The description is cut to 160 characters for search and 200 for the social preview. Both
  // counts are in Unicode characters, so a multibyte letter is never split.
  head::meta_name("description", first_characters(shop.description, 160));
  head::meta_property("og:title", share_title);
  head::meta_property("og:description", first_characters(shop.description, 200));
  head::meta_property("og:type", "website");
  head::meta_name("twitter:card", "summary");
  head::meta_name("twitter:title", share_title);
  head::canonical("/shops/" + shop.id);
}

Element stats(const ShopDetail& shop) {
  // The rating is shown in shortest decimal form. For example, 4.5 with 12 listings gives the
  // label Rating: 4.5 out of 5 stars, 12 listings.
  const std::string rating = shortest_decimal(shop.average_rating);
  const std::string count = std::to_string(shop.active_listings);
  return div({cls("shop-stats")},
             span({aria("label", "Rating: " + rating + " out of 5 stars, " + count + " listings")},
                  "\u2605 " + rating + " (" + count + " listings)"));
}

Element header(const ShopDetail& shop) {
  return div({cls("shop-header")},
             div({cls("shop-header-inner")}, div({cls("shop-avatar"), aria("hidden", "true")}),
                 div({cls("shop-info")}, h1({cls("shop-name")}, shop.name),
                     p({cls("shop-location")}, shop.description), stats(shop)),
                 button({cls("btn-primary-lg")}, "Contact Shop")));
}

}  // namespace

Element ShopPage(const ShopProps& props) {
  // Another shop's path keeps this page: its new id loads that shop.
  const auto id = use_prop_signal(props.id);
  auto shop = use_resource([id] { return load_shop(id.get()); });
  if (shop.pending()) return nothing();
  const std::optional<std::optional<ShopDetail>> loaded = shop.get();
  // The outer optional is empty when the resource holds no value, the inner one when the load
  // found no shop; either case shows not_found.
  if (!loaded || !*loaded) return not_found();
  const ShopDetail& detail = **loaded;
  declare_head(detail);
  return div({cls("shop-page")}, header(detail), h2({cls("section-heading")}, "Shop Listings"),
             component(ShopListings, ShopListingsProps{detail.id}));
}

}  // namespace quilora::pages
