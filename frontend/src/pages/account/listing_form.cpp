/*
 * Renders the new-listing form and sends it. Each field is a controlled input: its signal, read
 * with get while rendering, supplies the value, and an input or change handler writes every edit
 * back. On submit, the handler reads the signals with peek and converts price, quantity and
 * production days. It then sets submitting and spawns a coroutine that calls the create-listing
 * API and either closes the form or reports the error. While submitting is set, the submit button
 * stays disabled until the coroutine clears it.
 */
#include "frontend/src/pages/account/listing_form.hpp"

#include <cstdint>
#include <utility>

#include "frontend/src/api/account.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/pages/account/listing_numbers.hpp"

namespace quilora::pages {

using namespace platform::reactive;
using ErrorSignal = Signal<std::optional<std::string>>;

namespace {

// Fallbacks used when quantity or production days does not parse as a whole number, for example
// when empty or "2.5".
constexpr std::int32_t kDefaultQuantity = 1;
constexpr std::int32_t kDefaultProductionDays = 3;

// The request body gathered from the signals; price is in minor units, and category_id stays empty
// when the field is blank.
struct NewListing {
  std::string title;
  std::string description;
  std::int64_t price_cents = 0;
  std::string currency;
  std::int32_t quantity = kDefaultQuantity;
  std::optional<std::string> category_id;
  bool made_to_order = false;
  std::int32_t production_days = kDefaultProductionDays;
};

// Takes everything by value: it runs on after the submit handler has returned.
Task<void> create(std::string token, NewListing listing, Signal<bool> submitting,
                  Callback<> on_close, ErrorSignal error_message) {
  // The marketplace names the field in hours, yet it takes the days as typed.
  auto answer = co_await api::create_listing(
      std::move(token), std::move(listing.title), std::move(listing.description),
      listing.price_cents, std::move(listing.currency), listing.quantity,
      std::move(listing.category_id), listing.made_to_order, listing.production_days);
  // Both branches clear submitting, so the button is enabled again; on success it is cleared
  // before on_close runs.
  if (answer) {
    submitting.set(false);
    on_close();
  } else {
    error_message.set(answer.error().message);
    submitting.set(false);
  }
}

using TextSignal = Signal<std::string>;

// The class attribute is added only when classes holds a value; input_id ties the label to its
// control.
Element field(std::optional<std::string> classes, const std::string& input_id,
              const std::string& label_text, Element control) {
  return div({when(classes.has_value(), cls(classes.value_or("")))},
             label({cls("form-label"), attr("for", input_id)}, label_text), std::move(control));
}

// Defaults to the input event so every keystroke is stored; the currency select passes "change".
Attr copy_value_into(const TextSignal& text, const char* event = "input") {
  return on(event, [text](Event& e) { text.set(e.value()); });
}

Element currency_option(const char* code) { return option({value(code)}, code); }

}  // namespace

Element ListingForm(const ListingFormProps& props) {
  const auto auth = auth::use_auth();
  const auto submitting = use_signal(false);
  const auto title = use_signal(std::string());
  const auto description = use_signal(std::string());
  const auto price = use_signal(std::string());
  const auto currency = use_signal(std::string("USD"));
  const auto quantity = use_signal(std::string("1"));
  const auto category_id = use_signal(std::string());
  const auto made_to_order = use_signal(false);
  const auto production_days = use_signal(std::string("3"));

  const auto on_close = props.on_close;
  const auto error_message = props.error_message;

  // Captures every signal and both props by copy.
  auto submit_listing = [=](Event& event) {
    event.prevent_default();
    const auto who = auth::current_auth(auth);
    // When signed out, nothing is sent and no error is shown.
    if (!who) return;
    const auto parsed_price = account::parse_price(price.peek());
    // Only a price that fails to parse is rejected here; submitting stays false and every field
    // keeps its text.
    if (!parsed_price) {
      error_message.set("Invalid price");
      return;
    }
    NewListing listing;
    // "12.50" parses to 12.5 and becomes 1250 minor units.
    listing.price_cents = account::price_to_minor_units(*parsed_price);
    listing.quantity = account::parse_whole_number(quantity.peek()).value_or(kDefaultQuantity);
    // Set before the request starts; create clears it when the answer arrives.
    submitting.set(true);
    listing.title = title.peek();
    listing.description = description.peek();
    listing.currency = currency.peek();
    // A blank category field sends no category rather than an empty id.
    if (!category_id.peek().empty()) listing.category_id = category_id.peek();
    listing.made_to_order = made_to_order.peek();
    listing.production_days =
        account::parse_whole_number(production_days.peek()).value_or(kDefaultProductionDays);
    // The token and the listing pass by value into the coroutine, which keeps running after this
    // handler returns.
    spawn(create(who->token, std::move(listing), submitting, on_close, error_message));
  };

  // Read with get, so a change of submitting re-renders the button's label and disabled state.
  const bool busy = submitting.get();
  return div(
      {cls("card")}, h2({cls("card-title")}, "New Listing"),
      form({on_submit(submit_listing)},
           div({cls("form-grid")},
               field("field-full", "listing-title", "Title",
                     input({id("listing-title"), cls("input"), value(title.get()),
                            copy_value_into(title), required(true)})),
               field("field-full", "listing-desc", "Description",
                     textarea({id("listing-desc"), cls("input"), attr("rows", "5"),
                               value(description.get()), copy_value_into(description),
                               required(true)})),
               field(std::nullopt, "listing-price", "Price",
                     input({id("listing-price"), cls("input"), type("number"), attr("step", "0.01"),
                            attr("min", "0.01"), placeholder("0.00"), value(price.get()),
                            copy_value_into(price), required(true)})),
               field(std::nullopt, "listing-currency", "Currency",
                     select({id("listing-currency"), cls("input"), value(currency.get()),
                             copy_value_into(currency, "change")},
                            currency_option("USD"), currency_option("EUR"), currency_option("BTC"),
                            currency_option("XMR"))),
               field(std::nullopt, "listing-qty", "Quantity",
                     input({id("listing-qty"), cls("input"), type("number"), attr("min", "1"),
                            value(quantity.get()), copy_value_into(quantity)})),
               field(std::nullopt, "listing-category", "Category ID",
                     input({id("listing-category"), cls("input"), placeholder("Optional"),
                            value(category_id.get()), copy_value_into(category_id)})),
               div({cls("field-full")},
                   label({cls("checkbox-label")},
                         input({type("checkbox"), checked(made_to_order.get()),
                                on_change([made_to_order](Event& e) {
                                  // The checkbox counts as checked only when the event's value is
                                  // exactly "true".
                                  made_to_order.set(e.value() == "true");
                                })}),
                         " Made to order")),
               field(std::nullopt, "listing-production", "Production (days)",
                     input({id("listing-production"), cls("input"), type("number"),
                            attr("min", "1"), value(production_days.get()),
                            copy_value_into(production_days)})),
               div({cls("field-full form-actions")},
                   button({type("submit"), cls("btn-primary-lg"), disabled(busy)},
                          busy ? "Creating..." : "Create Listing"),
                   button({type("button"), cls("btn-outline-lg"), on_click([on_close] { on_close(); })},
                          "Cancel")))));
}

}  // namespace quilora::pages
