#pragma once
// The parts of the checkout form: the address card, the payment card and the order summary.

#include <string>

#include "platform/reactive/element.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::pages::checkout_form {

using TextSignal = platform::reactive::Signal<std::string>;

struct AddressFields {
  TextSignal full_name;
  TextSignal street;
  TextSignal city;
  TextSignal state;
  TextSignal zip;
  TextSignal country;
};

// div.card "Shipping Address" with five text inputs and the country select.
platform::reactive::Element address_card(const AddressFields& fields);

// div.card "Payment Method" with one radio per method; a click chooses it.
platform::reactive::Element payment_card(const TextSignal& payment_method);

// div.cart-summary with the fixed amounts and the submit button.
platform::reactive::Element order_summary(bool processing);

}  // namespace quilora::pages::checkout_form
