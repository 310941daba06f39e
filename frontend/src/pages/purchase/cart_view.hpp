#pragma once
// What the cart page shows in each of its states; the page supplies the handlers.

#include <functional>
#include <string>

#include "frontend/src/api/records/cart.hpp"
#include "platform/reactive/element.hpp"

namespace quilora::pages::cart_view {

// div.cart-empty asking the user to sign in, with a link to "/login".
platform::reactive::Element sign_in_card();

// The spinner and the empty-cart card together: an empty cart and a failed load look alike.
platform::reactive::Element empty_cart();

struct GridActions {
  std::function<void(const std::string& listing_id)> remove;
  std::function<void()> proceed_to_checkout;
};

// div.cart-grid: the lines in the server's order and the order summary.
platform::reactive::Element grid(const api::CartResponse& cart, bool redirecting,
                                 const GridActions& actions);

// "$" and the cents as dollars with two decimals, whatever the lines' currencies.
std::string summary_amount(std::int64_t total_cents);

}  // namespace quilora::pages::cart_view
