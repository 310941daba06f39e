// The administration page in the real window against the demo marketplace, as the admin: every
// tab, a category created and deleted, the home page's texts edited and saved, a featured
// listing added and removed, and the sample data loaded.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/bench/demo_window_test.hpp"

using namespace std::chrono_literals;

namespace {

// Opens the window on the E2E_QUILORA_PATH_HOST build before every test; nothing here signs in, so
// each test starts signed out until it calls sign_in_as_admin.
class AdminWindow : public e2e::DemoWindowTest {
 protected:
  void SetUp() override {
    DemoWindowTest::SetUp();
    open_window(E2E_QUILORA_PATH_HOST);
  }

  // Tabs are found by their aria-label, so `label` must match a tab's label exactly, e.g. "Users"
  // or "Content".
  void tab(const std::string& label) { click("nav.admin-tabs button[aria-label=\"" + label + "\"]"); }

  // A failed ASSERT here returns from this helper only, so the calling test keeps running even if
  // the account link never shows the admin's name.
  void sign_in_as_admin() {
    sign_in("admin@quilora.test", "admin-demo-pass");  // the demo data set's default
    ASSERT_TRUE(reads("nav.navbar a[href=\"/account\"]", "Marketplace Admin")) << window_->output();
  }
};

TEST_F(AdminWindow, TheAdminWorksThroughEveryTab) {
  sign_in_as_admin();
  // The administrator's road: the account page's navigation.
  click("nav.navbar a[href=\"/account\"]");
  click(".account-nav a[href=\"/admin\"]");
  ASSERT_TRUE(reads(".admin-page > h1.page-title", "Admin Dashboard"));
  EXPECT_TRUE(window_->wait_until("document.title === 'Admin Dashboard - Quilora'"));
  // The expected strings list the matched elements' texts joined by "|", in document order.
  ASSERT_TRUE(texts_become(".stats-grid .stat-label", "Total Users|Active Listings|Total Orders|Revenue"));
  EXPECT_EQ(texts(".stats-grid .stat-value"), "8|66|4|$481.99");
  EXPECT_EQ(texts("nav.admin-tabs > button.active"), "Dashboard");

  // Sample data: the button goes to its final state; the figures stay as loaded.
  click(".seed-actions > button");
  // The figures are read again after seeding, so loading the sample data must leave the shown
  // statistics unchanged.
  ASSERT_TRUE(reads(".seed-actions > button", "Seeded \u2713"));
  EXPECT_TRUE(window_->eval("return document.querySelector('.seed-actions > button').disabled;").get<bool>());
  EXPECT_EQ(texts(".stats-grid .stat-value"), "8|66|4|$481.99");

  tab("Users");
  ASSERT_TRUE(shows("table.admin-table"));
  EXPECT_EQ(texts("nav.admin-tabs > button[aria-selected=\"true\"]"), "Users");
  EXPECT_EQ(texts("table.admin-table thead th"), "Username|Email|Role|Created");
  EXPECT_EQ(texts("table.admin-table tbody tr:first-child td"),
            "admin|admin@quilora.test|admin|2024-01-05T08:00:00Z");
  // Searched in the joined first column, so "sample.maker" may appear in any row.
  EXPECT_NE(texts("table.admin-table tbody td:first-child").find("sample.maker"), std::string::npos);

  tab("Categories");
  ASSERT_TRUE(shows(".admin-form-card"));
  ASSERT_TRUE(shows("table.admin-table tbody tr"));
  // The category names are kept so the checks below can require the new one to be appended last
  // and its removal to restore exactly this list.
  const std::string before = texts("table.admin-table tbody td:first-child");
  type("input[placeholder=\"e.g. Woodworking\"]", "Bookbinding");
  type("input[placeholder=\"e.g. woodworking\"]", "bookbinding");
  type("input[placeholder=\"Brief description\"]", "Sewn and glued by hand");
  click(".admin-form-card button[type=\"submit\"]");
  ASSERT_TRUE(texts_become("table.admin-table tbody td:first-child", before + "|Bookbinding"));
  // A successful create empties the name field.
  EXPECT_EQ(value("input[placeholder=\"e.g. Woodworking\"]"), "");
  EXPECT_EQ(texts("table.admin-table tbody tr:last-child code"), "bookbinding");
  // Removes the row just added, relying on it being the table's last row.
  click("table.admin-table tbody tr:last-child button.btn-remove");
  ASSERT_TRUE(texts_become("table.admin-table tbody td:first-child", before));

  tab("Content");
  ASSERT_TRUE(shows(".form-stack"));
  EXPECT_EQ(value(".form-stack > div:nth-child(1) > input"), "Discover Handmade Treasures");
  type(".form-stack > div:nth-child(2) > textarea", "Pieces with a story, from makers everywhere.");
  type(".form-stack > div:nth-child(3) > input", "Editors' Picks");
  click(".form-actions > button[type=\"submit\"]");
  // After saving, the submit button reads "Save Content" again.
  ASSERT_TRUE(reads(".form-actions > button", "Save Content"));

  // The featured list starts with five ids; an added id is appended at the end and removing the
  // first row drops lst-002.
  ASSERT_TRUE(texts_become(".admin-section tbody a", "lst-002|lst-004|lst-007|lst-011|lst-014"));
  type(".featured-add-row > input", "lst-001");
  click(".featured-add-row > button");
  ASSERT_TRUE(texts_become(".admin-section tbody a", "lst-002|lst-004|lst-007|lst-011|lst-014|lst-001"));
  EXPECT_EQ(value(".featured-add-row > input"), "");
  click(".admin-section tbody tr:first-child button.btn-remove");
  ASSERT_TRUE(texts_become(".admin-section tbody a", "lst-004|lst-007|lst-011|lst-014|lst-001"));
  // No toast on the admin page means none of the actions above reported an error.
  EXPECT_FALSE(window_->eval("return document.querySelector('.admin-page > .toast') !== null;").get<bool>());

  // The saved texts come back in a fresh tab.
  tab("Dashboard");
  // Leaving for the Dashboard and coming back makes the Content tab load its fields again; the `||
  // {}` lets the wait poll while the input does not exist yet.
  ASSERT_TRUE(shows(".stats-grid"));
  tab("Content");
  ASSERT_TRUE(window_->wait_until(
      "(document.querySelector('.form-stack > div:nth-child(3) > input') || {}).value === \"Editors' Picks\""));
  EXPECT_EQ(value(".form-stack > div:nth-child(2) > textarea"), "Pieces with a story, from makers everywhere.");

  // A listing link opens its product page inside the window.
  click(".admin-section tbody a");
  // The first featured link is followed; gone waits until the admin page is no longer shown.
  EXPECT_TRUE(gone(".admin-page"));
}

// Signed out, the dashboard keeps its placeholder figures while its spinner reads "Loading
// stats...", and a refused category create leaves a toast that still shows after switching to the
// Content tab.
TEST_F(AdminWindow, SignedOutThePageShowsItsPlaceholdersAndAsksToSignIn) {
  go("/admin");
  ASSERT_TRUE(reads(".spinner-text", "Loading stats..."));
  EXPECT_EQ(texts(".stats-grid .stat-value"), "1,234|5,678|892|$45,210");
  tab("Users");
  ASSERT_TRUE(reads(".admin-tab-content > .card > p", "User list unavailable. Sign in as admin to view."));
  tab("Categories");
  ASSERT_TRUE(shows("table.admin-table tbody tr"));
  type("input[placeholder=\"e.g. Woodworking\"]", "Nope");
  type("input[placeholder=\"e.g. woodworking\"]", "nope");
  click(".admin-form-card button[type=\"submit\"]");
  ASSERT_TRUE(reads(".admin-page > .toast .toast-text", "Sign in as admin"));
  tab("Content");
  ASSERT_TRUE(reads(".admin-section > p.text-muted", "No featured listings yet."));
  EXPECT_EQ(texts(".admin-page > .toast .toast-text"), "Sign in as admin");
}

}  // namespace
