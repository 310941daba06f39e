/*
 * Renders the featured-listings block for the content tab: an id input with an add button, then
 * one row per featured id with a remove button. Both actions spawn tasks that carry a copy of
 * FeaturedState. On success they bump its refresh counter so the owning tab reloads, and on
 * failure they write the shared error signal. Only adding uses the busy flag and clears the input.
 */
#include "frontend/src/pages/admin/featured_section.hpp"

#include <optional>
#include <utility>

#include "frontend/src/api/admin.hpp"
#include "platform/reactive/hooks.hpp"

namespace quilora::pages {

using namespace platform::reactive;

namespace {

// On failure the typed id is kept and the button is re-enabled.
Task<void> add_featured_task(std::string token, std::string id, FeaturedState state) {
  auto answer = co_await api::add_featured(std::move(token), std::move(id));
  if (!answer) {
    state.error_message.set(answer.error().message);
    state.adding.set(false);
    co_return;
  }
  state.adding.set(false);
  state.listing_id_input.set(std::string());
  // Bumping refresh (2 to 3, say) reloads the featured list and also the home-page texts, which
  // read the same counter.
  state.refresh.set(state.refresh.peek() + 1);
}

Task<void> remove_featured_task(std::string token, std::string id, FeaturedState state) {
  auto answer = co_await api::remove_featured(std::move(token), std::move(id));
  if (answer) {
    state.refresh.set(state.refresh.peek() + 1);
  } else {
    state.error_message.set(answer.error().message);
  }
}

// An empty list gives the muted text. Otherwise the rows follow the given order, and a repeated id
// gets a row each time it appears.
Element featured_list(const FeaturedState& state, const std::vector<std::string>& featured) {
  if (featured.empty()) return p({cls("text-muted")}, "No featured listings yet.");
  std::vector<Element> rows;
  for (const std::string& id : featured) {
    // Copies the state and this row's id so each button removes its own id. Signed out, it does
    // nothing.
    auto remove_row = [state, id] {
      const auto who = auth::current_auth(state.auth);
      if (!who) return;
      spawn(remove_featured_task(who->token, id, state));
    };
    // The link is an in-window route: the id goes in unchanged.
    rows.push_back(tr(td(a({href("/listings/" + id)}, id)),
                      td(button({cls("btn-remove"), on_click(remove_row)}, "Remove"))));
  }
  return div({cls("table-wrap")},
             table({cls("admin-table")}, thead(tr(th("Listing ID"), th("Actions"))),
                   tbody(std::move(rows))));
}

}  // namespace

Element featured_section(const FeaturedState& state, const std::vector<std::string>& featured) {
  // Signed out or with an empty input it silently does nothing, and the id is taken as typed.
  auto add_to_featured = [state] {
    const auto who = auth::current_auth(state.auth);
    if (!who) return;
    std::string id = state.listing_id_input.peek();
    if (id.empty()) return;  // blanks are an id like any other and are sent
    state.adding.set(true);
    spawn(add_featured_task(who->token, std::move(id), state));
  };
  const bool busy = state.adding.get();
  const auto field = state.listing_id_input;
  return div({cls("admin-section")}, h3({cls("section-heading")}, "Featured Listings"),
             div({cls("featured-add-row")},
                 input({cls("input"), placeholder("Listing ID"), value(field.get()),
                        on_input([field](Event& e) { field.set(e.value()); })}),
                 button({cls("btn-primary-sm"), on_click(add_to_featured), disabled(busy)},
                        busy ? "Adding..." : "Add to Featured")),
             featured_list(state, featured));
}

}  // namespace quilora::pages
