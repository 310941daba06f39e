// The users tab: the table for an admin, the card when there is no list, the spinner for an
// empty one.

#include <string>
#include <vector>

#include "tests/component/pages/admin/admin_fixture.hpp"

namespace admin_test {
namespace {

// Path the tab fetches; the tests script its answer and find the recorded request by it.
constexpr const char* kUsers = "/api/v1/admin/users";
// Text of the card shown whenever there is no list to draw: a body that is not an array, an entry
// lacking created_at, a failed status, or a signed-out visitor.
constexpr const char* kUnavailable = "User list unavailable. Sign in as admin to view.";

class UsersTabTest : public AdminPageTest {
 protected:
  // Opens the admin page as `who` first, because the Users tab can only be chosen once that page
  // is showing.
  void open_users(Who who) {
    open(who);
    tab("Users");
  }
};

TEST_F(UsersTabTest, AnAdminSeesEveryUserInTheServersOrder) {
  // The first entry is an object with an extra key and the second is a bare array read by
  // position. Both become rows, and created_at is shown as sent, spaces and all.
  answer_json("GET", kUsers,
              R"([{"id":"u9","username":"zed","email":"z@x.test","role":"admin","created_at":"2024-01-02T03:04:05.678Z","extra":1},)"
              R"(["u1","amy","a@x.test","buyer","  yesterday "]])");
  open_users(Who::Admin);
  EXPECT_EQ(dom().text(".admin-tab-content > h2.section-heading"), "Users");
  EXPECT_EQ(dom().texts(".table-wrap > table.admin-table > thead th"),
            (std::vector<std::string>{"Username", "Email", "Role", "Created"}));
  const auto rows = dom().query_all("table.admin-table > tbody > tr");
  // Rows keep the server's order: zed comes before amy, so the list is not sorted by name.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].html(),
            "<tr><td>zed</td><td>z@x.test</td><td><span class=\"badge\">admin</span></td>"
            "<td>2024-01-02T03:04:05.678Z</td></tr>");
  EXPECT_EQ(rows[1].html(),
            "<tr><td>amy</td><td>a@x.test</td><td><span class=\"badge\">buyer</span></td>"
            "<td>  yesterday </td></tr>");
  const auto request = last("GET", kUsers);
  ASSERT_TRUE(request);
  EXPECT_EQ(request->header("authorization"), "Bearer admin-token");
}

TEST_F(UsersTabTest, WithoutAListTheCardAndForAnEmptyListTheSpinner) {
  struct Case {
    CannedResponse response;
    const char* what;
  };
  const std::vector<Case> cases = {
      {CannedResponse::json(200, R"({"users":[]})"), "an object"},
      {CannedResponse::json(200, R"([{"id":"u","username":"a","email":"e","role":"r"}])"),
       "an entry without created_at"},
      {CannedResponse::json(500, R"({"error":"x"})"), "a failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset between rounds so that one case's answer and recorded requests do not leak into the
    // next.
    server().reset();
    answer("GET", kUsers, c.response);
    open_users(Who::Admin);
    EXPECT_EQ(dom().text(".admin-tab-content > div.card > p.text-muted"), kUnavailable);
    EXPECT_FALSE(dom().exists("table"));
    EXPECT_FALSE(toast());
  }

  server().reset();
  // An empty array is not the unavailable case: it leaves the tab on its loading spinner instead
  // of the card.
  answer_json("GET", kUsers, "[]");
  open_users(Who::Admin);
  EXPECT_EQ(dom().text(".admin-tab-content > .spinner-container .spinner-text"), "Loading users...");
  EXPECT_FALSE(dom().exists(".admin-tab-content > .card"));
  EXPECT_FALSE(dom().exists("table"));

  server().reset();
  // Signed out, with nothing scripted, the tab still shows the card and no table.
  open_users(Who::SignedOut);
  EXPECT_EQ(dom().text(".admin-tab-content > div.card > p.text-muted"), kUnavailable);
  EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace admin_test
