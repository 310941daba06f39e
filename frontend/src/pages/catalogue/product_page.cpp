/*
 * Renders one listing. A resource loads the detail by id, and once it is present the page declares
 * head tags, emits structured data and shows the buying controls; the review and similar sections
 * mount as their own components. Adding to cart reads the sign-in at click time, guards itself
 * with the `adding` signal and spawns `send_to_cart`, which reports back through `added`, `adding`
 * and the error signal. The quantity changes only through the clamped step functions.
 */
#include "frontend/src/pages/catalogue/product_page.hpp"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "frontend/src/api/account.hpp"
#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/pages/catalogue/product_head.hpp"
#include "frontend/src/pages/catalogue/product_sections.hpp"
#include "frontend/src/ui/error_toast.hpp"
#include "frontend/src/ui/format_price.hpp"
#include "frontend/src/ui/spinner.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages::catalogue {

using namespace platform::reactive;
using api::ListingDetail;

namespace {

constexpr const char* kPaymentMethods[] = {"Bitcoin",  "Lightning",     "Monero",
                                           "Ethereum", "Bank Transfer", "Escrow"};

Task<std::optional<ListingDetail>> load_listing(std::string id) {
  auto answer = co_await api::get_listing(std::move(id));
  if (!answer) co_return std::nullopt;
  co_return std::move(*answer);
}

// `adding` is cleared on both outcomes, after the result has been recorded, so the button turns
// back on either way. A failure leaves `added` as it was.
Task<void> send_to_cart(std::string token, std::string listing_id, std::int32_t quantity,
                        Signal<bool> added, Signal<bool> adding, ui::ErrorSignal error) {
  auto answer = co_await api::add_to_cart(std::move(token), std::move(listing_id), quantity);
  if (answer) {
    added.set(true);
  } else {
    error.set(answer.error().message);
  }
  adding.set(false);
}

Element quantity_chooser(Signal<std::int32_t> quantity) {
  // `peek` reads the quantity without subscribing inside the click handler. The set is skipped at
  // the clamp limits, so a click at 1 or at the maximum writes nothing.
  auto step = [quantity](std::int32_t (*next)(std::int32_t)) {
    const std::int32_t now = quantity.peek();
    if (next(now) != now) quantity.set(next(now));
  };
  auto decrease = [step] { step(quantity_down); };
  auto increase = [step] { step(quantity_up); };
  // The shown value is read with `get`, so each step rerenders the chooser. The label's `for`
  // points at the controls div's id.
  return div({cls("product-quantity")},
             label({cls("qty-label"), attr("for", "product-qty")}, "Quantity"),
             div({cls("qty-controls"), id("product-qty")},
                 button({cls("qty-btn"), aria("label", "Decrease quantity"), on_click(decrease)}, "-"),
                 span({cls("qty-value"), aria("live", "polite")}, std::to_string(quantity.get())),
                 button({cls("qty-btn"), aria("label", "Increase quantity"), on_click(increase)}, "+")));
}

Element gallery() {
  std::vector<Element> thumbs;
  // Four empty thumbnail boxes; the gallery takes no listing data.
  for (int n = 0; n < 4; ++n) thumbs.push_back(div({cls("product-thumb"), role("listitem")}));
  return div({cls("product-gallery")},
             div({cls("product-image-main"), aria("label", "Product image")}, "\U0001F4F7"),
             div({cls("product-thumbs"), role("list"), aria("label", "Image thumbnails")},
                 std::move(thumbs)));
}

Element payment_methods() {
  std::vector<Element> tags;
  for (const char* method : kPaymentMethods) tags.push_back(span(method));
  return div({cls("payment-methods-info")}, h3("Payment Methods Accepted"),
             div({cls("payment-tags")}, std::move(tags)));
}

}  // namespace

// Stops at 1, so stepping down never goes below 1; a value under 1 is returned unchanged.
std::int32_t quantity_down(std::int32_t quantity) { return quantity > 1 ? quantity - 1 : quantity; }

// Checking against the maximum keeps the +1 from overflowing a signed 32-bit value.
std::int32_t quantity_up(std::int32_t quantity) {
  return quantity < std::numeric_limits<std::int32_t>::max() ? quantity + 1 : quantity;
}

Element ProductPage(const ProductProps& props) {
  const auto error = use_signal<std::optional<std::string>>(std::nullopt);
  const auto quantity = use_signal<std::int32_t>(1);
  const auto added = use_signal(false);
  const auto adding = use_signal(false);
  auto listing_load = use_resource([id = props.id] { return load_listing(id); });
  const auto auth = auth::use_auth();

  if (listing_load.pending()) return nothing();
  const std::optional<std::optional<ListingDetail>> loaded = listing_load.get();
  // A missing outer value and a failed load both show the spinner; no retry is started here.
  if (!loaded || !*loaded) return ui::spinner("Loading listing...");
  const ListingDetail& listing = **loaded;

  declare_product_head(listing);

  // The signals are captured by value, so the handler keeps acting on the same page state after
  // this render returns.
  auto add_to_cart = [=, id = props.id] {
    // The sign-in is read when the button is clicked, not when the page is rendered.
    const auto who = auth::current_auth(auth);
    if (!who) {
      error.set("Sign in to add items to cart");
      return;
    }
    // A second click can arrive before the disabled button reaches the page.
    if (adding.peek()) return;
    adding.set(true);
    spawn(send_to_cart(who->token, id, quantity.peek(), added, adding, error));
  };

  // A placeholder when absent: the sections after it keep their place, state and loads.
  Element notice = nothing();
  if (added.get()) {
    notice = div({cls("alert-success"), role("status")}, "Added to cart! ",
                 a({href("/cart")}, "View Cart"));
  }
  // `busy` drives both the disabled state and the label text, so the two change together.
  const bool busy = adding.get();

  return fragment(
      product_json_ld_script(listing),
      div({cls("product-page")}, ui::error_toast(error), std::move(notice),
          div({cls("product-grid")}, gallery(),
              div(div({cls("product-shop-link")}, a({href("/shops/" + listing.shop_id)}, "View Shop")),
                  h1({cls("product-title")}, listing.title),
                  div({cls("product-price")}, ui::format_price(listing.price)),
                  p({cls("product-description")}, listing.description), quantity_chooser(quantity),
                  div({cls("product-actions")},
                      button({cls("btn-primary-lg btn-add-cart"), disabled(busy), on_click(add_to_cart)},
                             busy ? "Adding..." : "Add to Cart")),
                  payment_methods())),
          component(ReviewSection, SectionProps{listing.id}),
          component(SimilarSection, SectionProps{listing.id})));
}

}  // namespace quilora::pages::catalogue
