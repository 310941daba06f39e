// The account page with its profile card, and the orders page: fixed trees and heads, the same
// for every user, with no request of their own.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/component/pages/account/account_fixture.hpp"

namespace {

using account_test::AccountPagesTest;
using account_test::scripted_server;
using Attrs = std::vector<std::pair<std::string, std::string>>;

// Head nodes after the frame's stylesheet link.
std::vector<Attrs> page_head(const platform::testing::TestDom& dom) {
  // The erase is guarded, so an empty head yields an empty list.
  std::vector<Attrs> out;
  for (const auto& node : dom.head().nodes) out.push_back(node.attrs);
  if (!out.empty()) out.erase(out.begin());
  return out;
}

// The account page's exact markup, shared by the signed-out and signed-in runs. A seller's
// navigation has no dashboard link.
const char* const kAccountTree =
    "<div class=\"account-page\">"
    "<div class=\"account-header\"><h1 class=\"page-title\">My Account</h1></div>"
    "<div class=\"account-grid\">"
    "<aside class=\"account-sidebar\">"
    "<nav class=\"account-nav\" aria-label=\"Account navigation\">"
    "<a class=\"account-nav-item active\" href=\"/account\" aria-current=\"page\">Profile</a>"
    "<a class=\"account-nav-item\" href=\"/account/listings\">My Listings</a>"
    "<a class=\"account-nav-item\" href=\"/account/orders\">Orders</a>"
    "<a class=\"account-nav-item\" href=\"/account/messages\">Messages</a>"
    "</nav></aside>"
    "<div class=\"account-content\" role=\"main\">"
    "<div class=\"card\"><h2 class=\"card-title\">Profile Information</h2>"
    "<div class=\"form-stack\">"
    "<div><label class=\"form-label\" for=\"profile-name\">Display Name</label>"
    "<input id=\"profile-name\" class=\"input\" placeholder=\"Your Name\"></input></div>"
    "<div><label class=\"form-label\" for=\"profile-email\">Email</label>"
    "<input id=\"profile-email\" class=\"input\" type=\"email\" placeholder=\"you@example.com\"></input>"
    "</div>"
    "<div><label class=\"form-label\" for=\"profile-bio\">Bio</label>"
    "<textarea id=\"profile-bio\" class=\"input\" rows=\"4\" "
    "placeholder=\"Tell us about yourself...\"></textarea></div>"
    "<button class=\"btn-primary-lg\">Save Changes</button>"
    "</div></div></div></div></div>";

TEST_F(AccountPagesTest, TheAccountPageIsTheSameSignedInOrOutAndSendsNothing) {
  // The signed-out pass runs first, because the session is planted only on the second pass. open
  // replaces the first window, so each pass starts a new frame.
  for (const bool signed_in : {false, true}) {
    SCOPED_TRACE(signed_in ? "signed in" : "signed out");
    if (signed_in) sign_in_at_start();
    auto& app = open("/account");
    const auto& dom = app.dom();
    EXPECT_EQ(dom.get("main").children().size(), 1u);
    EXPECT_EQ(dom.get("main > .account-page").html(), kAccountTree);
    EXPECT_EQ(dom.title(), "My Account - Quilora");
    // The order is checked too: description, Open Graph title and type, the Twitter card, then the
    // canonical link.
    EXPECT_EQ(page_head(dom),
              (std::vector<Attrs>{
                  {{"name", "description"},
                   {"content", "Manage your Quilora account settings, profile, and preferences."}},
                  {{"property", "og:title"}, {"content", "My Account - Quilora"}},
                  {{"property", "og:type"}, {"content", "website"}},
                  {{"name", "twitter:card"}, {"content", "summary"}},
                  {{"rel", "canonical"}, {"href", "/account"}},
              }));
    // Unlike the orders page, the account page sets no robots meta.
    EXPECT_FALSE(dom.meta("robots"));

    // What is typed stays in the field; "Save Changes" sends nothing and changes nothing.
    const auto before = scripted_server().request_count();
    app.dom().input("#profile-name", "Mira");
    app.dom().click(".account-content button.btn-primary-lg");
    app.settle();
    EXPECT_EQ(scripted_server().request_count(), before);
    EXPECT_EQ(dom.get("#profile-name").value(), "Mira");
    EXPECT_EQ(dom.current_path(), "/account");
    EXPECT_FALSE(dom.exists(".toast"));
    // Every request so far, from both passes, must be the home page's listings load.
    for (const auto& r : scripted_server().requests()) {
      EXPECT_EQ(r.path(), account_test::kListingsPath) << "only the home page's load";
    }
  }
}

TEST_F(AccountPagesTest, TheAccountNavigationLeadsToTheOtherAccountPages) {
  auto& app = open("/account");
  // The orders page keeps a page-title heading but drops the account navigation.
  app.dom().click(".account-nav a[href=\"/account/orders\"]");
  app.settle();
  EXPECT_EQ(app.dom().current_path(), "/account/orders");
  EXPECT_TRUE(app.dom().exists("main > .account-page h1.page-title"));
  EXPECT_FALSE(app.dom().exists(".account-nav")) << "only the account page shows it";

  // go returns to the account page in the same window before the second link is tried.
  app.go("/account");
  app.dom().click(".account-nav a[href=\"/account/listings\"]");
  app.settle();
  EXPECT_EQ(app.dom().current_path(), "/account/listings");
  EXPECT_EQ(app.dom().text("h1.page-title"), "My Listings");
}

TEST_F(AccountPagesTest, OnlyAnAdministratorIsShownTheWayToTheDashboard) {
  // The planted user is a seller, so the dashboard link stays hidden.
  sign_in_at_start();
  EXPECT_FALSE(open("/account").dom().exists(".account-nav a[href=\"/admin\"]"));

  // An administrator's session replaces the file, and open builds a new window, which reads it
  // afresh.
  home_.write(home_.auth_file(), nlohmann::json{{"token", account_test::kToken},
                                                {"user_id", "usr-1"},
                                                {"username", "admin"},
                                                {"display_name", "Admin"},
                                                {"role", "admin"}}
                                     .dump());
  auto& app = open("/account");
  EXPECT_EQ(app.dom().text(".account-nav a[href=\"/admin\"]"), "Admin Dashboard");
  app.dom().click(".account-nav a[href=\"/admin\"]");
  app.settle();
  EXPECT_EQ(app.dom().current_path(), "/admin");
}

TEST_F(AccountPagesTest, TheOrdersPageShowsItsEmptyStateToEveryUser) {
  for (const bool signed_in : {false, true}) {
    SCOPED_TRACE(signed_in ? "signed in" : "signed out");
    if (signed_in) sign_in_at_start();
    // Counted before open, so the new window's own requests are included.
    const auto before = scripted_server().request_count();
    auto& app = open("/account/orders");
    const auto& dom = app.dom();
    EXPECT_EQ(dom.get("main > .account-page").html(),
              "<div class=\"account-page\"><h1 class=\"page-title\">My Orders</h1>"
              "<div class=\"empty-state\">"
              "<div class=\"empty-icon\" aria-hidden=\"true\">\U0001F6CD</div>"
              "<h3 class=\"empty-title\">No orders yet</h3>"
              "<p class=\"empty-desc\">Your purchases and sales will appear here.</p>"
              "</div></div>");
    EXPECT_EQ(dom.title(), "My Orders - Quilora");
    // The orders head has no Open Graph or Twitter tags but asks robots not to index the page.
    EXPECT_EQ(page_head(dom),
              (std::vector<Attrs>{
                  {{"name", "description"},
                   {"content", "View your Quilora order history and tracking."}},
                  {{"name", "robots"}, {"content", "noindex, follow"}},
                  {{"rel", "canonical"}, {"href", "/account/orders"}},
              }));
    // Exactly one request per open shows the orders page sends none of its own.
    EXPECT_EQ(scripted_server().request_count(), before + 1) << "the home page's load only";
  }
}

}  // namespace
