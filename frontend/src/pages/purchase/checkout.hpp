#pragma once
// The checkout: a shipping address, one of six payment methods and a fixed order summary;
// "Place Order" sends the address and the method with the signed-in user's token. After an
// order has been placed the button stays disabled for the rest of this showing of the page,
// so a second click cannot place a second order.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element CheckoutPage();

}  // namespace quilora::pages
