/*
 * Runs the statistics tab. A resource fetches the dashboard figures with the current sign-in, and
 * the tab shows them in four cards or, when there are none, a spinner above fixed sample cards.
 * The seed button spawns seed_task with the user's token. The seeding and seeded flags set its
 * label and disable it, and its failures go to this tab's own error signal, not the page's.
 */
#include "frontend/src/pages/admin/dashboard_tab.hpp"

#include <optional>
#include <string>
#include <vector>

#include "frontend/src/api/admin.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/ui/error_toast.hpp"
#include "frontend/src/ui/format_price.hpp"
#include "frontend/src/ui/spinner.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages {

using namespace platform::reactive;
using api::DashboardStats;

namespace {

Element stat_card(std::string label, std::string value) {
  return div({cls("stat-card")}, div({cls("stat-label")}, std::move(label)),
             div({cls("stat-value")}, std::move(value)));
}

// Revenue arrives in cents and is formatted as USD, and the "Active Listings" card shows
// total_listings.
Element stats_grid(const DashboardStats& stats) {
  return div({cls("stats-grid")}, stat_card("Total Users", std::to_string(stats.total_users)),
             stat_card("Active Listings", std::to_string(stats.total_listings)),
             stat_card("Total Orders", std::to_string(stats.total_orders)),
             stat_card("Revenue", ui::format_price(stats.total_revenue_cents, "USD")));
}

// Shown whenever there are no figures: signed out, not an admin, or a failed request.
Element sample_stats() {
  // The sample figures are literal text and are not computed from anything; the spinner is shown
  // alongside them.
  return fragment(ui::spinner("Loading stats..."),
                  div({cls("stats-grid")}, stat_card("Total Users", "1,234"),
                      stat_card("Active Listings", "5,678"), stat_card("Total Orders", "892"),
                      stat_card("Revenue (30d)", "$45,210")));
}

Task<void> seed_task(std::string token, Signal<bool> seeding, Signal<bool> seeded,
                     ui::ErrorSignal error_message) {
  // Success sets seeded, which keeps the button disabled for the rest of this mount. A failure
  // clears only seeding, so the button can be pressed again.
  auto answer = co_await api::seed_data(std::move(token));
  if (answer) {
    seeding.set(false);
    seeded.set(true);
  } else {
    error_message.set(answer.error().message);
    seeding.set(false);
  }
}

// Seeding takes precedence: (true, true) gives "Seeding...", and (false, true) gives the
// check-marked label.
const char* seed_label(bool seeding, bool seeded) {
  if (seeding) return "Seeding...";
  if (seeded) return "Seeded \u2713";
  return "Load Seed Data";
}

}  // namespace

Element DashboardTab() {
  const auto auth = auth::use_auth();
  const auto error_message = use_signal<std::optional<std::string>>(std::nullopt);
  const auto seeding = use_signal(false);
  const auto seeded = use_signal(false);
  // The figures request carries whatever sign-in is current, and none when signed out.
  const auto stats =
      use_resource([auth] { return api::get_dashboard_stats(auth::current_auth(auth)); });
  if (stats.pending()) return nothing();

  // Signed out, it does nothing and shows no message. Any earlier error is cleared before the new
  // attempt.
  auto start_seed = [=] {
    const auto who = auth::current_auth(auth);
    if (!who) return;
    seeding.set(true);
    error_message.set(std::nullopt);
    spawn(seed_task(who->token, seeding, seeded, error_message));
  };

  // The grid appears only when the resource has a value and that value holds figures; every other
  // case shows the sample cards.
  const std::optional<std::optional<DashboardStats>> loaded = stats.get();
  const bool is_seeding = seeding.get();
  const bool is_seeded = seeded.get();
  return fragment(
      ui::error_toast(error_message),
      loaded && *loaded ? stats_grid(**loaded) : sample_stats(),
      div({cls("admin-section")}, h2({cls("section-heading")}, "Seed Data"),
          p({cls("text-muted")}, "Load sample categories, listings, and users for testing."),
          div({cls("seed-actions")},
              button({cls("btn-primary-lg"), on_click(start_seed), disabled(is_seeding || is_seeded)},
                     seed_label(is_seeding, is_seeded)))));
}

}  // namespace quilora::pages
