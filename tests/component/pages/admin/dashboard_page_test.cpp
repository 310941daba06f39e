// The admin page's head and tab bar, and the statistics tab with its sample-data button.

#include <chrono>
#include <string>
#include <vector>

#include "tests/component/pages/admin/admin_fixture.hpp"
#include "tests/component/pages/support/page_head.hpp"

namespace admin_test {
namespace {

using namespace std::chrono_literals;

// The statistics endpoint the Dashboard tab loads for an admin.
constexpr const char* kStats = "/api/v1/admin/dashboard";
// The endpoint the seed button posts to.
constexpr const char* kSeed = "/api/v1/admin/seed";
// The Users tab's list endpoint, used here to show that switching tabs loads it.
constexpr const char* kUsers = "/api/v1/admin/users";

// Each card's text is its label followed directly by its value. These fixed figures are shown
// whenever real statistics are missing or refused.
const std::vector<std::string> kSampleCards = {"Total Users1,234", "Active Listings5,678",
                                               "Total Orders892", "Revenue (30d)$45,210"};

class DashboardTest : public AdminPageTest {
 protected:
  // One string per stat card, label and value joined.
  std::vector<std::string> cards() { return dom().texts(".stats-grid > .stat-card"); }
  // The visible text of the seed button.
  std::string seed_button() { return dom().text(".seed-actions > button.btn-primary-lg"); }
  // attr returns an optional, so disabled is present or absent rather than true or false.
  bool seed_disabled() { return dom().get(".seed-actions > button").attr("disabled").has_value(); }
  // Labels of all tab buttons marked active; exactly one is expected.
  std::vector<std::string> active_tabs() { return dom().texts("nav.admin-tabs > button.active"); }
};

TEST_F(DashboardTest, OpensOnTheStatisticsTabWithThePageHeadForAnybody) {
  open(Who::SignedOut);
  // The page title and the head entries below are the same for every role.
  EXPECT_EQ(dom().title(), "Admin Dashboard - Quilora");
  const std::vector<pages_test::HeadAttrs> expected = {
      {{"rel", "stylesheet"}, {"href", "/style.css"}},
      {{"name", "description"}, {"content", "Quilora admin dashboard for marketplace management."}},
      {{"property", "og:title"}, {"content", "Admin Dashboard - Quilora"}},
      {{"property", "og:type"}, {"content", "website"}},
      {{"name", "twitter:card"}, {"content", "summary"}},
      {{"rel", "canonical"}, {"href", "/admin"}},
  };
  // ASSERT_NO_FATAL_FAILURE ends the test here if expect_head fails fatally.
  ASSERT_NO_FATAL_FAILURE(pages_test::expect_head(dom(), expected));

  EXPECT_EQ(dom().text(".admin-page > h1.page-title"), "Admin Dashboard");
  // The tab bar markup, with only Dashboard active and selected.
  EXPECT_EQ(dom().get("nav.admin-tabs").html(),
            "<nav class=\"admin-tabs\" role=\"tablist\" aria-label=\"Admin sections\">"
            "<button class=\"admin-tab active\" role=\"tab\" aria-selected=\"true\" "
            "aria-label=\"Dashboard\">Dashboard</button>"
            "<button class=\"admin-tab\" role=\"tab\" aria-selected=\"false\" "
            "aria-label=\"Users\">Users</button>"
            "<button class=\"admin-tab\" role=\"tab\" aria-selected=\"false\" "
            "aria-label=\"Categories\">Categories</button>"
            "<button class=\"admin-tab\" role=\"tab\" aria-selected=\"false\" "
            "aria-label=\"Content\">Content</button></nav>");
  // Signed out: the sample figures at once, and no request.
  EXPECT_EQ(dom().text(".admin-tab-content > .spinner-container .spinner-text"), "Loading stats...");
  // Signed out, the sample cards show at once, next to the loading text.
  EXPECT_EQ(cards(), kSampleCards);
  EXPECT_EQ(dom().text(".admin-section > h2.section-heading"), "Seed Data");
  EXPECT_EQ(dom().text(".admin-section > p.text-muted"),
            "Load sample categories, listings, and users for testing.");
  // Signed out, no statistics request is made.
  EXPECT_TRUE(lines().empty());

  // A signed-out click on the seed button does nothing.
  click(".seed-actions > button");
  // The seed button keeps its ready label and shows no error.
  EXPECT_EQ(seed_button(), "Load Seed Data");
  EXPECT_FALSE(toast());
  EXPECT_TRUE(lines().empty());
}

TEST_F(DashboardTest, OnlyTheActiveTabIsMountedAndASwitchLoadsItAnew) {
  // A complete statistics answer with all five fields.
  answer_json("GET", kStats, R"({"total_users":1,"total_listings":2,"total_orders":3,"pending_reviews":0,"total_revenue_cents":0})");
  answer_json("GET", kUsers, "[]");
  answer_json("GET", "/api/v1/categories", "[]");
  open(Who::Admin);
  // Opening the page loads the statistics once.
  EXPECT_EQ(count("GET", kStats), 1u);

  tab("Users");
  // Only the clicked tab is marked active.
  EXPECT_EQ(active_tabs(), std::vector<std::string>{"Users"});
  EXPECT_EQ(dom().get("nav.admin-tabs > button.active").attr("aria-selected"), "true");
  // Exactly one tab button is selected.
  EXPECT_EQ(dom().count("nav.admin-tabs > button[aria-selected=\"true\"]"), 1u);
  EXPECT_EQ(dom().get(".admin-tab-content").children().size(), 2u);  // the Users tab's heading and list
  // The statistics grid is gone, so the Dashboard tab was unmounted.
  EXPECT_FALSE(dom().exists(".stats-grid"));
  EXPECT_EQ(count("GET", kUsers), 1u);

  // The active tab again: nothing changes, nothing reloads.
  tab("Users");
  EXPECT_EQ(count("GET", kUsers), 1u);

  tab("Dashboard");
  tab("Users");
  // Going back to Dashboard and then to Users remounts both tabs, so each is loaded a second time.
  EXPECT_EQ(count("GET", kUsers), 2u);
  EXPECT_EQ(count("GET", kStats), 2u);
  EXPECT_EQ(active_tabs(), std::vector<std::string>{"Users"});
}

TEST_F(DashboardTest, AnErrorOfTheCategoriesTabStaysOnEveryTabUntilDismissed) {
  answer_json("GET", "/api/v1/categories", "[]");
  open(Who::SignedOut);
  tab("Categories");
  type("input[placeholder=\"e.g. Woodworking\"]", "Glass");
  dom().input("input[placeholder=\"e.g. woodworking\"]", "glass");
  // Signed out, the create only shows the sign-in prompt as a page toast.
  click("button[type=\"submit\"]");
  EXPECT_EQ(toast(), "Sign in as admin");
  tab("Users");
  // The toast belongs to the page, so it survives switching to other tabs.
  EXPECT_EQ(toast(), "Sign in as admin");
  tab("Dashboard");
  EXPECT_EQ(toast(), "Sign in as admin");
  // Only the close button removes it.
  click(".admin-page > .toast .toast-close");
  EXPECT_FALSE(toast());
}

TEST_F(DashboardTest, AnAdminSeesTheFourFigures) {
  struct Case {
    const char* answer;
    std::vector<std::string> cards;
  };
  const std::vector<Case> cases = {
      {R"({"total_users":1234,"total_listings":56,"total_orders":7,"pending_reviews":3,"total_revenue_cents":452100})",
       {"Total Users1234", "Active Listings56", "Total Orders7", "Revenue$4521.00"}},
      {R"({"total_users":-3,"total_listings":0,"total_orders":0,"pending_reviews":0,"total_revenue_cents":-250})",
       {"Total Users-3", "Active Listings0", "Total Orders0", "Revenue$-2.50"}},
      {R"([5,6,7,8,5])", {"Total Users5", "Active Listings6", "Total Orders7", "Revenue$0.05"}},
      // Not a DashboardStats: the sample cards.
      {R"({"total_users":1,"total_listings":2,"total_orders":3,"total_revenue_cents":4})", kSampleCards},
      {R"({"total_users":12.0,"total_listings":2,"total_orders":3,"pending_reviews":0,"total_revenue_cents":4})", kSampleCards},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    server().reset();
    answer_json("GET", kStats, c.answer);
    open(Who::Admin);
    EXPECT_EQ(cards(), c.cards);
    // The loading text stays exactly when the sample cards are shown, that is when no statistics
    // were accepted.
    EXPECT_EQ(dom().exists(".spinner-container"), c.cards == kSampleCards);
    const auto request = last("GET", kStats);
    ASSERT_TRUE(request);
    // Every statistics request carries the admin's token.
    EXPECT_EQ(request->header("authorization"), "Bearer admin-token");
  }
  // A failed request: the sample cards too.
  server().reset();
  answer_json("GET", kStats, R"({"error":"down"})", 500);
  open(Who::Admin);
  // A 500 answer also leaves the sample cards.
  EXPECT_EQ(cards(), kSampleCards);
}

TEST_F(DashboardTest, OnlyTheExactRoleAdminLoadsTheFigures) {
  // Roles other than exactly Admin.
  for (Who who : {Who::Buyer, Who::CapitalAdmin}) {
    SCOPED_TRACE(name_of(who));
    server().reset();
    answer_json("GET", kStats, R"({"total_users":1,"total_listings":2,"total_orders":3,"pending_reviews":0,"total_revenue_cents":0})");
    open(who);
    EXPECT_EQ(cards(), kSampleCards);
    tab("Users");
    EXPECT_EQ(dom().text(".admin-tab-content > .card > p.text-muted"),
              "User list unavailable. Sign in as admin to view.");
    // No statistics or users request is made for these roles.
    EXPECT_TRUE(lines().empty());
  }
}

TEST_F(DashboardTest, TheSeedButtonGoesFromReadyThroughSeedingToSeeded) {
  answer_json("GET", kStats, R"({"total_users":1,"total_listings":2,"total_orders":3,"pending_reviews":0,"total_revenue_cents":0})");
  answer(
      "POST", kSeed,
      CannedResponse::json(200, R"({"categories_added":3})").with_delay(1000ms));
  open(Who::Admin);
  EXPECT_EQ(seed_button(), "Load Seed Data");
  EXPECT_FALSE(seed_disabled());

  dom().click(".seed-actions > button");
  // Waits for the busy label without settling.
  ASSERT_TRUE(platform::async::run_until([&] { return seed_button() == "Seeding..."; }, 5s));
  EXPECT_TRUE(seed_disabled());
  app().settle();
  EXPECT_EQ(seed_button(), "Seeded \u2713");
  // After success the button stays disabled with a check mark, so seeding runs once per tab
  // instance.
  EXPECT_TRUE(seed_disabled());

  const auto seed = last("POST", kSeed);
  ASSERT_TRUE(seed);
  // An empty JSON object sent as JSON, with the caller's token.
  EXPECT_EQ(seed->body, "{}");
  EXPECT_EQ(seed->header("authorization"), "Bearer admin-token");
  EXPECT_EQ(seed->header("content-type"), "application/json");
  // The figures are not loaded again after seeding.
  EXPECT_EQ(count("GET", kStats), 1u);
  // The figures shown are still the first load's.
  EXPECT_EQ(cards()[0], "Total Users1");

  // A new instance of the tab starts ready again.
  tab("Users");
  tab("Dashboard");
  // The new tab instance starts ready again and loads the figures anew.
  EXPECT_EQ(seed_button(), "Load Seed Data");
  EXPECT_EQ(count("GET", kStats), 2u);
}

TEST_F(DashboardTest, AFailedSeedShowsItsTextAndTheButtonIsReadyAgain) {
  struct Case {
    CannedResponse response;
    std::string text;
  };
  std::vector<Case> cases;
  cases.push_back({CannedResponse::json(403, R"({"error":"admin role required"})"),
                   R"(HTTP 403 Forbidden: {"error":"admin role required"})"});
  // A 2xx answer with no body is treated as a failure; its text is not fixed.
  cases.push_back({CannedResponse::empty(200), ""});  // an empty 2xx answer is no success
  for (Case& c : cases) {
    server().reset();
    answer("POST", kSeed, c.response);
    open(Who::Buyer);  // actions go out for any role; the server decides
    click(".seed-actions > button");
    // The failure shows inside the tab content, not as a page toast.
    ASSERT_TRUE(dom().exists(".admin-tab-content .toast"));
    const std::string shown = dom().text(".admin-tab-content .toast .toast-text");
    // Only the 403 case has a known text to compare.
    if (!c.text.empty()) {
      EXPECT_EQ(shown, c.text);
    }
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(seed_button(), "Load Seed Data");
    // After a failure the button is ready again and enabled.
    EXPECT_FALSE(seed_disabled());
    const auto seed = last("POST", kSeed);
    ASSERT_TRUE(seed);
    EXPECT_EQ(seed->header("authorization"), "Bearer buyer-token");
    // The tab's own error line, not the page's.
    EXPECT_FALSE(toast());
  }
  // The next click clears the line before its request.
  answer("POST", kSeed, CannedResponse::json(200, "{}").with_delay(1000ms));
  dom().click(".seed-actions > button");
  ASSERT_TRUE(platform::async::run_until([&] { return seed_button() == "Seeding..."; }, 5s));
  // The tab's old error line is gone while the new request is open.
  EXPECT_FALSE(dom().exists(".admin-tab-content .toast"));
  app().settle();
  // The delayed success ends in the seeded state.
  EXPECT_EQ(seed_button(), "Seeded \u2713");
}

}  // namespace
}  // namespace admin_test
