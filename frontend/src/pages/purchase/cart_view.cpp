/*
 * Builds the cart page's pieces from a loaded cart: one line per item with its image, price,
 * quantity and Remove button, and a summary. The summary's subtotal and total both show the
 * server's total. The handlers arrive through GridActions and are copied into each button's click
 * closure, so the elements keep them after grid returns.
 */
#include "frontend/src/pages/purchase/cart_view.hpp"

#include <vector>

#include "frontend/src/ui/empty_message.hpp"
#include "frontend/src/ui/format_price.hpp"
#include "frontend/src/ui/listing_card.hpp"
#include "frontend/src/ui/spinner.hpp"

namespace quilora::pages::cart_view {

using namespace platform::reactive;

namespace {

constexpr const char* kCartIcon = "\U0001F6D2";

Element line_image(const api::CartItem& item) {
  // With no image URL, a placeholder glyph is shown instead, hidden from assistive technology with
  // aria-hidden.
  if (item.image_url.empty()) {
    return div({cls("cart-item-image")},
               div({cls("listing-image-placeholder"), aria("hidden", "true")}, "\U0001F4F7"));
  }
  return div({cls("cart-item-image")}, img({attr("src", item.image_url), attr("alt", item.title)}));
}

Element line(const api::CartItem& item, const GridActions& actions) {
  // The quantity is shown only as text, with an aria label such as "Quantity: 3".
  const std::string quantity = std::to_string(item.quantity);
  return div({cls("cart-item")}, line_image(item),
             div({cls("cart-item-info")}, h3({cls("cart-item-title")}, item.title),
                 div({cls("cart-item-price")}, ui::format_price(item.price)),
                 div({cls("cart-item-actions")},
                     span({cls("qty-value"), aria("label", "Quantity: " + quantity)}, quantity),
                     button({cls("btn-remove"), aria("label", "Remove " + item.title + " from cart"),
                             on_click([remove = actions.remove, id = item.listing_id] { remove(id); })},
                            "Remove"))));
}

Element summary_row(std::string label, std::string amount) {
  return div({cls("summary-row")}, span({cls("text-muted")}, std::move(label)),
             span(std::move(amount)));
}

// The item count is the number of lines, not the sum of their quantities: two lines of quantity 3
// read "2 items". The one server total fills both the subtotal and total rows, and shipping is
// never added.
Element summary(const api::CartResponse& cart, bool redirecting, const GridActions& actions) {
  const std::string total = summary_amount(cart.total_cents);
  return div({cls("cart-summary")}, h2({cls("summary-title")}, "Order Summary"),
             div({cls("summary-rows")},
                 summary_row("Subtotal (" + std::to_string(cart.items.size()) + " items)", total),
                 summary_row("Shipping", "Calculated at checkout")),
             hr({cls("divider")}), div({cls("summary-total")}, span("Total"), span(total)),
             button({cls("btn-primary-lg btn-block"), disabled(redirecting),
                     on_click([proceed = actions.proceed_to_checkout] { proceed(); })},
                    redirecting ? "Redirecting..." : "Proceed to Checkout"));
}

}  // namespace

Element sign_in_card() {
  return div({cls("cart-empty")},
             ui::empty_message({.icon = kCartIcon,
                                .title = "Sign in to view your cart",
                                .description = "Your cart items will appear here once you sign in."}),
             a({cls("btn-primary-lg"), href("/login")}, "Sign In"));
}

Element empty_cart() {
  // The spinner is drawn alongside the empty-cart card rather than in its place.
  return fragment(ui::spinner("Loading cart..."),
                  div({cls("cart-empty")},
                      ui::empty_message({.icon = kCartIcon,
                                         .title = "Your cart is empty",
                                         .description = "Browse listings and add items you love."}),
                      a({cls("btn-primary-lg"), href("/search")}, "Browse Listings")));
}

Element grid(const api::CartResponse& cart, bool redirecting, const GridActions& actions) {
  std::vector<Element> lines;
  for (const api::CartItem& item : cart.items) lines.push_back(line(item, actions));
  // Lines keep the order of cart.items, and the summary is built from the same cart.
  return div({cls("cart-grid")}, div({cls("cart-items")}, std::move(lines)),
             summary(cart, redirecting, actions));
}

std::string summary_amount(std::int64_t total_cents) {
  // For example, 1999 cents becomes 19.99 before ui::dollars formats it.
  return ui::dollars(static_cast<double>(total_cents) / 100.0);
}

}  // namespace quilora::pages::cart_view
