// The administration page against the stateful demo marketplace: an admin goes through every
// tab and every action; a buyer's actions come back refused by the server.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/servers.hpp"

namespace {

using pages_test::DataHome;
using pages_test::PageApp;

// The text of each body row's first cell.
std::vector<std::string> first_cells(const platform::testing::TestDom& dom) {
  std::vector<std::string> out;
  for (const auto& row : dom.query_all("table.admin-table > tbody > tr")) {
    // at(0) throws when a body row has no cells, so such a row fails the test.
    out.push_back(row.children().at(0).text());
  }
  return out;
}

class AdminDemoTest : public ::testing::Test {
 protected:
  void SetUp() override { pages_test::demo_server(); }  // before the frame's first request

  // Each call starts a fresh window, signs in through it, and expects to land on the home path
  // before going to the admin page.
  void sign_in_and_open(const std::string& email, const std::string& password) {
    app_ = std::make_unique<PageApp>();
    app_->sign_in(email, password);
    ASSERT_EQ(dom().current_path(), "/");
    app_->go("/admin");
  }
  // Tabs are found by their aria-label, not by their visible text.
  void tab(const std::string& label) { click("nav.admin-tabs button[aria-label=\"" + label + "\"]"); }
  void click(const std::string& selector) { app_->click(selector); }
  void type(const std::string& selector, const std::string& text) { app_->type(selector, text); }
  platform::testing::TestDom& dom() { return app_->dom(); }
  // The category table's first column holds the names, so this is first_cells() for that tab.
  std::vector<std::string> category_names() {
    return first_cells(dom());
  }
  // Only links in the featured table's body; their text is the listing id.
  std::vector<std::string> featured() {
    return dom().texts(".admin-section table.admin-table > tbody a");
  }

  DataHome home_;
  std::unique_ptr<PageApp> app_;
};

TEST_F(AdminDemoTest, AnAdminUsesEveryTab) {
  sign_in_and_open("admin@quilora.test", "admin-demo-pass");
  // Statistics: the demo's figures, not the sample cards.
  const auto cards = dom().texts(".stats-grid > .stat-card .stat-label");
  EXPECT_EQ(cards, (std::vector<std::string>{"Total Users", "Active Listings", "Total Orders", "Revenue"}));
  EXPECT_FALSE(dom().exists(".spinner-container"));

  tab("Users");
  const auto usernames = first_cells(dom());
  EXPECT_NE(std::find(usernames.begin(), usernames.end(), "admin"), usernames.end());
  // The demo has at least seven users, and one of them is named "admin".
  EXPECT_GE(usernames.size(), 7u);

  tab("Categories");
  const std::size_t before = category_names().size();
  // The name and slug inputs are told apart only by the case of their placeholders.
  type("input[placeholder=\"e.g. Woodworking\"]", "Bookbinding");
  type("input[placeholder=\"e.g. woodworking\"]", "bookbinding");
  click(".admin-form-card button[type=\"submit\"]");
  ASSERT_EQ(category_names().size(), before + 1);
  EXPECT_EQ(category_names().back(), "Bookbinding");
  // A successful create clears the name input.
  EXPECT_EQ(dom().get("input[placeholder=\"e.g. Woodworking\"]").value(), "");
  // The same slug again: the server's refusal in the page's toast.
  type("input[placeholder=\"e.g. Woodworking\"]", "Bookbinding Two");
  type("input[placeholder=\"e.g. woodworking\"]", "bookbinding");
  click(".admin-form-card button[type=\"submit\"]");
  EXPECT_EQ(dom().text(".admin-page > .toast .toast-text"),
            R"(HTTP 409 Conflict: {"error":"a category with this slug already exists"})");
  // The toast is closed so that the check after the removal can show that no new toast appeared.
  click(".admin-page > .toast .toast-close");
  // TestDom clicks the first row's button.
  click("table.admin-table > tbody button.btn-remove");
  EXPECT_EQ(category_names().size(), before);
  EXPECT_EQ(category_names().back(), "Bookbinding");
  // The removed row was the first one, so the first name changes while the newly added name is
  // still last.
  EXPECT_NE(category_names().front(), "Art & Painting");
  EXPECT_FALSE(dom().exists(".admin-page > .toast"));

  tab("Content");
  EXPECT_EQ(dom().get(".form-stack > div > input").value(), "Discover Handmade Treasures");
  EXPECT_EQ(featured(), (std::vector<std::string>{"lst-002", "lst-004", "lst-007", "lst-011", "lst-014"}));
  // The section-heading input is picked out by its current value.
  type(".form-stack input[value=\"Featured Listings\"]", "Editors' Picks");
  click(".form-actions > button[type=\"submit\"]");
  EXPECT_FALSE(dom().exists(".admin-page > .toast"));
  type(".featured-add-row > input", "lst-001");
  // An added listing goes to the end of the featured list.
  click(".featured-add-row > button");
  EXPECT_EQ(featured().back(), "lst-001");
  // Removes the first featured row, lst-002, and keeps the order of the rest.
  click(".admin-section tbody button.btn-remove");
  EXPECT_EQ(featured(), (std::vector<std::string>{"lst-004", "lst-007", "lst-011", "lst-014", "lst-001"}));
  // An unknown listing is refused by the server.
  type(".featured-add-row > input", "lst-999");
  click(".featured-add-row > button");
  EXPECT_EQ(dom().text(".admin-page > .toast .toast-text"),
            R"(HTTP 404 Not Found: {"error":"listing not found"})");
  // After the refusal, the typed id stays in the input.
  EXPECT_EQ(dom().get(".featured-add-row > input").value(), "lst-999");

  // Saved on the server: a fresh tab loads the new heading.
  tab("Users");
  tab("Content");
  EXPECT_EQ(dom().query_all(".form-stack > div > input").at(1).value(), "Editors' Picks");

  tab("Dashboard");
  click(".seed-actions > button");
  // After seeding, the button's label changes to "Seeded" followed by a check mark.
  EXPECT_EQ(dom().text(".seed-actions > button"), "Seeded \u2713");
  tab("Categories");
  // "Leather Goods" is only expected after seeding, so it shows the seed reached the server.
  EXPECT_NE(category_names().end(), std::find(category_names().begin(), category_names().end(), "Leather Goods"));
}

TEST_F(AdminDemoTest, ABuyersActionsAreRefusedByTheServer) {
  sign_in_and_open("buyer@quilora.test", "buyer-demo-pass");
  EXPECT_TRUE(dom().exists(".spinner-container"));  // the sample figures
  click(".seed-actions > button");
  // The seed refusal appears inside the tab's content, not as the page-level toast used elsewhere.
  EXPECT_EQ(dom().text(".admin-tab-content .toast .toast-text"),
            R"(HTTP 403 Forbidden: {"error":"admin role required"})");
  // After the refusal, the seed button keeps its idle label.
  EXPECT_EQ(dom().text(".seed-actions > button"), "Load Seed Data");

  tab("Categories");
  // Categories load for a buyer as well, so the table is not empty.
  EXPECT_FALSE(dom().texts("table.admin-table > tbody td").empty());  // the public list
  type("input[placeholder=\"e.g. Woodworking\"]", "Nope");
  type("input[placeholder=\"e.g. woodworking\"]", "nope");
  click(".admin-form-card button[type=\"submit\"]");
  EXPECT_EQ(dom().text(".admin-page > .toast .toast-text"),
            R"(HTTP 403 Forbidden: {"error":"admin role required"})");
  // The refused create leaves the typed name in place.
  EXPECT_EQ(dom().get("input[placeholder=\"e.g. Woodworking\"]").value(), "Nope");
}

}  // namespace
