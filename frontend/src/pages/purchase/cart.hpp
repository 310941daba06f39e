#pragma once
// The signed-in user's cart: its lines with a "Remove" button each, the order summary with the
// server's total, and the way on to the checkout. Signed out, a card that asks to sign in.
// After a successful removal the cart is loaded again; the removed line stays until then.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element CartPage();

}  // namespace quilora::pages
