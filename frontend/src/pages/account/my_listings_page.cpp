/*
 * Builds the my-listings page. A resource runs load_listings, keyed on whether someone is signed
 * in, and table_area turns the result into a spinner, an empty message or a table. A boolean
 * signal shows ListingForm between the header and the table. The form receives close_form and the
 * page's error signal, and the toast reads that same signal. Head tags are set on each render once
 * the resource is no longer pending.
 */
#include "frontend/src/pages/account/my_listings_page.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/pages/account/listing_form.hpp"
#include "frontend/src/ui/empty_message.hpp"
#include "frontend/src/ui/error_toast.hpp"
#include "frontend/src/ui/format_price.hpp"
#include "frontend/src/ui/spinner.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;
using api::ListingSummary;
using Listings = std::vector<ListingSummary>;

namespace {

// Signed out: no request and no value. The user's token is not sent: the listings are public.
Task<std::optional<Listings>> load_listings(bool signed_in) {
  if (!signed_in) co_return std::nullopt;
  // Asks for the first 50 listings. A failed answer becomes none, the same as signed out, so the
  // table keeps its spinner and no error is shown.
  auto answer = co_await api::get_listings(1, 50);
  if (!answer) co_return std::nullopt;
  // Only the answer's data part is kept.
  co_return std::move(answer->data);
}

// The link appends the id unchanged, and the status cell always reads "published" whatever the
// listing holds.
Element row(const ListingSummary& listing) {
  return tr(td(a({href("/listings/" + listing.id)}, listing.title)),
            td(ui::format_price(listing.price)), td(span({cls("badge")}, "published")),
            td(std::to_string(listing.quantity)));
}

// None covers signed out, a failed load and a first load not yet done, and all three show the
// spinner. An empty list shows the empty message; otherwise there is one row per listing, in the
// order received.
Element table_area(const std::optional<Listings>& listings) {
  if (!listings) return ui::spinner("Loading your listings...");
  if (listings->empty()) {
    return ui::empty_message({.icon = "\U0001F4E6",
                              .title = "No listings yet",
                              .description = "Create your first listing to start selling on Quilora."});
  }
  std::vector<Element> rows;
  rows.reserve(listings->size());
  for (const ListingSummary& listing : *listings) rows.push_back(row(listing));
  return div({cls("table-wrap")},
             table({cls("admin-table")},
                   thead(tr(th("Title"), th("Price"), th("Status"), th("Qty"))),
                   tbody(std::move(rows))));
}

}  // namespace

Element MyListingsPage() {
  const auto auth = auth::use_auth();
  const auto error_message = use_signal<std::optional<std::string>>(std::nullopt);
  const auto show_form = use_signal(false);
  // Reading the sign-in state here, before the load's first await, runs it again on each change.
  auto listings = use_resource([auth] { return load_listings(auth::current_auth(auth).has_value()); });
  // Closing only hides the form; it does not reload the table.
  const auto close_form = use_callback([show_form] { show_form.set(false); });

  // While pending the whole page is nothing, so the head tags below wait for the first result.
  if (listings.pending()) return nothing();
  // The outer optional is whether the resource has a value, and the inner one is what
  // load_listings returned. Both being none collapse into the spinner when passed to table_area.
  const std::optional<std::optional<Listings>> value = listings.get();

  head::title("My Listings - Quilora");
  head::meta_name("description", "Manage your Quilora listings.");
  head::meta_name("robots", "noindex, follow");
  head::canonical("/account/listings");

  std::optional<Element> form_element;
  // When the form is hidden, form_element stays empty and is passed on as it is.
  if (show_form.get()) {
    form_element = component(ListingForm, ListingFormProps{close_form, error_message});
  }
  return div({cls("account-page")},
             div({cls("account-header")}, h1({cls("page-title")}, "My Listings"),
                 button({cls("btn-primary-lg"), on_click([show_form] { show_form.set(true); })},
                        "Create Listing")),
             ui::error_toast(error_message), std::move(form_element),
             table_area(value ? *value : std::nullopt));
}

}  // namespace quilora::pages
