/*
 * Renders the checkout page and places the order. CheckoutPage keeps the form in signals that the
 * checkout_form builders read and write. Submitting copies them into a ShippingAddress, sets the
 * processing flag and spawns send_order, which reports the outcome through the toast signal and
 * clears the flag. A visitor without a session sees a sign-in card instead of the form.
 */
#include "frontend/src/pages/purchase/checkout.hpp"

#include <optional>
#include <string>

#include "frontend/src/api/account.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/pages/purchase/checkout_form.hpp"
#include "frontend/src/ui/error_toast.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/hooks.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;

namespace {

// This success text goes through the error toast's signal, so success and failure share one
// message slot.
constexpr const char* kOrderPlaced = "Order placed! (refresh to view in Orders)";

// Takes the signals themselves so it can update the page after the submit handler has returned.
// Whatever the answer, processing ends false, and order_summary then enables its button again.
Task<void> send_order(std::string token, std::string payment_method, api::ShippingAddress address,
                      ui::ErrorSignal error, Signal<bool> processing) {
  auto answer = co_await api::place_order(std::move(token), std::move(payment_method),
                                          std::move(address));
  if (answer) {
    error.set(kOrderPlaced);
  } else {
    error.set(answer.error().message);
  }
  processing.set(false);
}

void declare_head() {
  head::title("Checkout - Quilora");
  head::meta_name("description",
                  "Complete your purchase on Quilora. Secure checkout with multiple payment methods.");
  head::meta_property("og:title", "Checkout - Quilora");
  head::meta_property("og:type", "website");
  head::meta_name("twitter:card", "summary");
  head::canonical("/checkout");
}

Element sign_in_card() {
  return div({cls("card")}, p({cls("text-muted")}, "Please sign in to complete your purchase."),
             a({cls("btn-primary-lg"), href("/login")}, "Sign In"));
}

}  // namespace

Element CheckoutPage() {
  const auto auth = auth::use_auth();
  const auto error = use_signal<std::optional<std::string>>(std::nullopt);
  const auto processing = use_signal(false);
  // The default matches the first entry of the payment card's list, so one radio starts checked.
  // The country likewise starts as the first country offered.
  const auto payment_method = use_signal(std::string("Bitcoin"));
  const checkout_form::AddressFields address{
      .full_name = use_signal(std::string()),
      .street = use_signal(std::string()),
      .city = use_signal(std::string()),
      .state = use_signal(std::string()),
      .zip = use_signal(std::string()),
      .country = use_signal(std::string("United States")),
  };

  auto submit_checkout = [=](Event& event) {
    event.prevent_default();
    // Checked again here, not only when rendering, so a session that ended after the form was
    // drawn gets the toast instead of a request.
    const auto who = auth::current_auth(auth);
    if (!who) {
      error.set("Sign in to checkout");
      return;
    }
    // A second submission can arrive before the disabled button reaches the page (Enter
    // twice, two clicks in one frame): it must not place a second order.
    if (processing.peek()) return;
    processing.set(true);
    // Clears any earlier message so the toast shows only this order's outcome.
    error.set(std::nullopt);
    std::string method = payment_method.peek();
    api::ShippingAddress shipping{.full_name = address.full_name.peek(),
                                  .street = address.street.peek(),
                                  .city = address.city.peek(),
                                  .state = address.state.peek(),
                                  .zip = address.zip.peek(),
                                  .country = address.country.peek()};
    // The handler returns at once; the order's result arrives later through send_order.
    spawn(send_order(who->token, std::move(method), std::move(shipping), error, processing));
  };

  declare_head();
  Element content = nothing();
  if (!auth::current_auth(auth)) {
    content = sign_in_card();
  } else {
    // busy drives the summary's button, which is disabled and labelled Processing... while an
    // order is in flight.
    const bool busy = processing.get();
    content = form({on_submit(submit_checkout)},
                   div({cls("checkout-grid")},
                       div({cls("checkout-main")}, checkout_form::address_card(address),
                           checkout_form::payment_card(payment_method)),
                       checkout_form::order_summary(busy)));
  }
  return div({cls("checkout-page")}, h1({cls("page-title")}, "Checkout"), ui::error_toast(error),
             std::move(content));
}

}  // namespace quilora::pages
