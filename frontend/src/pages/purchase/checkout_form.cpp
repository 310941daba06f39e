/*
 * Builds the three parts of the checkout form from the page's signals. Each text input and the
 * country select show a signal's current value and write every change straight back into it. The
 * payment radios do the same with the chosen method's name. The order summary's amounts are fixed
 * text, and its submit button fires the page form's submit handler.
 */
#include "frontend/src/pages/purchase/checkout_form.hpp"

#include <array>
#include <optional>
#include <vector>

namespace quilora::pages::checkout_form {

using namespace platform::reactive;

namespace {

struct PaymentMethod {
  const char* name;
  const char* description;
};

// This order is the display order. Each name is also the exact string stored in the payment signal
// and sent with the order.
constexpr std::array<PaymentMethod, 6> kPaymentMethods{{
    {"Bitcoin", "Pay with BTC on-chain"},
    {"Lightning", "Instant Bitcoin payments"},
    {"Monero", "Private & untraceable"},
    {"Ethereum", "ETH, USDT, USDC, DAI"},
    {"Bank Transfer", "Manual bank wire"},
    {"Escrow", "Marketplace holds funds"},
}};

constexpr std::array<const char*, 5> kCountries{
    "United States", "Canada", "United Kingdom", "European Union", "Australia"};

// No visible label: the placeholder and the aria-label carry the same text.
Element text_input(const char* label, std::optional<const char*> css_class, bool is_required,
                   const TextSignal& signal) {
  // The class attribute is added only when a class is given; City, State and ZIP pass none.
  // required marks the fields the form insists on before it submits, which is every one but State.
  return input({placeholder(label), aria("label", label), when(css_class.has_value(), cls(css_class.value_or(""))),
                required(is_required), value(signal.get()),
                on_input([signal](Event& e) { signal.set(e.value()); })});
}

Element country_select(const TextSignal& country) {
  const std::string chosen = country.get();
  std::vector<Element> options;
  for (const char* name : kCountries) {
    // Each option's selected flag and the select's value both name the chosen country.
    options.push_back(option({value(name), selected(chosen == name)}, name));
  }
  return select({aria("label", "Country"), value(chosen),
                 on_change([country](Event& e) { country.set(e.value()); })},
                std::move(options));
}

Element payment_option(const PaymentMethod& method, const std::string& chosen,
                       const TextSignal& payment_method) {
  // All radios share the name payment, which makes them one group. The radio whose name equals the
  // chosen string, compared by content, is checked.
  return label({cls("payment-option")},
               input({type("radio"), name("payment"), cls("radio-primary"),
                      checked(chosen == method.name), aria("label", method.name),
                      on_click([payment_method, name = std::string(method.name)] {
                        payment_method.set(name);
                      })}),
               div(div({cls("payment-name")}, method.name),
                   div({cls("payment-desc")}, method.description)));
}

Element summary_row(const char* label, const char* amount) {
  return div({cls("summary-row")}, span({cls("text-muted")}, label), span(amount));
}

}  // namespace

Element address_card(const AddressFields& fields) {
  return div({cls("card")}, h2({cls("card-title")}, "Shipping Address"),
             div({cls("form-grid")}, text_input("Full Name", "input-full", true, fields.full_name),
                 text_input("Street Address", "input-full", true, fields.street),
                 text_input("City", std::nullopt, true, fields.city),
                 text_input("State", std::nullopt, false, fields.state),
                 text_input("ZIP Code", std::nullopt, true, fields.zip),
                 country_select(fields.country)));
}

Element payment_card(const TextSignal& payment_method) {
  const std::string chosen = payment_method.get();
  std::vector<Element> options;
  // One radio per entry of kPaymentMethods, in its order, all compared with the same chosen value
  // read once here.
  for (const PaymentMethod& method : kPaymentMethods) {
    options.push_back(payment_option(method, chosen, payment_method));
  }
  return div({cls("card")}, h2({cls("card-title")}, "Payment Method"),
             div({cls("payment-options"), role("radiogroup"), aria("label", "Payment method")},
                 std::move(options)));
}

Element order_summary(bool processing) {
  return div({cls("cart-summary")}, h2({cls("summary-title")}, "Order Summary"),
             div({cls("summary-rows")}, summary_row("Subtotal", "$255.00"),
                 summary_row("Shipping", "$12.00"), summary_row("Tax", "$21.68")),
             hr({cls("divider")}), div({cls("summary-total")}, span("Total"), span("$288.68")),
             button({type("submit"), cls("btn-primary-lg btn-block"), disabled(processing)},
                    processing ? "Processing..." : "Place Order"),
             p({cls("checkout-note")},
               "Your payment is secured via self-hosted processing. No third-party data "
               "collection."));
}

}  // namespace quilora::pages::checkout_form
