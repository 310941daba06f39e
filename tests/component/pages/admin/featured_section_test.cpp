// The featured-listings section of the content tab: the list, add, remove, and reloads.

#include <chrono>
#include <string>
#include <vector>

#include "tests/component/pages/admin/admin_fixture.hpp"

namespace admin_test {
namespace {

using namespace std::chrono_literals;

// The featured list endpoint: GET lists, POST adds, DELETE with one encoded id segment removes.
constexpr const char* kFeatured = "/api/v1/admin/featured";
// The content texts endpoint, reloaded together with the list after an add or a remove.
constexpr const char* kContent = "/api/v1/admin/content";
// The listing id field of the add row.
constexpr const char* kField = ".featured-add-row > input.input";
// The add button of the add row.
constexpr const char* kAdd = ".featured-add-row > button.btn-primary-sm";
// TestDom acts on the first match.
constexpr const char* kFirstRemove = ".admin-section tbody button.btn-remove";
// The text shown whenever there is no list to show.
constexpr const char* kEmpty = "No featured listings yet.";
// A complete texts answer so the content tab can render.
constexpr const char* kContentBody =
    R"({"hero_title":"T","hero_subtitle":"S","featured_heading":"H"})";

class FeaturedTest : public AdminPageTest {
 protected:
  // The page does not open on this tab, so every test first opens it as the given role and then
  // switches to Content.
  void open_content(Who who) {
    open(who);
    tab("Content");
  }
  std::vector<std::string> ids() {
    // The id link texts, in row order.
    return dom().texts(".admin-section table.admin-table > tbody a");
  }
  // The featured section's empty-state text.
  std::string empty_text() { return dom().text(".admin-section > p.text-muted"); }
};

TEST_F(FeaturedTest, AnAdminSeesTheIdsInTheServersOrderAsLinks) {
  // Whitespace around the array is accepted, and the ids keep the server's order.
  answer_json("GET", kFeatured, R"( ["lst-9", "x?y"] )");
  answer_json("GET", kContent, kContentBody);
  open_content(Who::Admin);
  EXPECT_EQ(dom().text(".admin-section > h3.section-heading"), "Featured Listings");
  EXPECT_EQ(dom().get(".featured-add-row").html(),
            "<div class=\"featured-add-row\">"
            "<input class=\"input\" placeholder=\"Listing ID\" value=\"\"></input>"
            "<button class=\"btn-primary-sm\">Add to Featured</button></div>");
  EXPECT_EQ(dom().texts(".admin-section thead th"),
            (std::vector<std::string>{"Listing ID", "Actions"}));
  EXPECT_EQ(ids(), (std::vector<std::string>{"lst-9", "x?y"}));
  // The id goes into the link unencoded, so x?y becomes /listings/x?y.
  EXPECT_EQ(dom().query_all(".admin-section tbody > tr").at(1).html(),
            "<tr><td><a href=\"/listings/x?y\">x?y</a></td>"
            "<td><button class=\"btn-remove\">Remove</button></td></tr>");
  EXPECT_EQ(last("GET", kFeatured)->header("authorization"), "Bearer admin-token");

  // The link moves within the window.
  click(".admin-section tbody a");
  // Clicking the first link changes the path to that listing within the same window.
  EXPECT_EQ(dom().current_path(), "/listings/lst-9");
}

TEST_F(FeaturedTest, AnythingButAListOfIdsShowsTheEmptyText) {
  struct Case {
    CannedResponse response;
    const char* what;
  };
  // Only an array made entirely of strings is a list: an object, a number or null inside, trailing
  // data, or a 500 status all give the empty text with no table and no toast.
  const std::vector<Case> cases = {
      {CannedResponse::json(200, "[]"), "an empty array"},
      {CannedResponse::json(200, R"({"featured":[]})"), "an object"},
      {CannedResponse::json(200, R"(["a",1])"), "a number inside"},
      {CannedResponse::json(200, R"(["a",null])"), "a null inside"},
      {CannedResponse::json(200, R"(["a"] x)"), "trailing data"},
      {CannedResponse::json(500, R"(["a"])"), "a failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server().reset();
    answer("GET", kFeatured, c.response);
    open_content(Who::Admin);
    EXPECT_EQ(empty_text(), kEmpty);
    EXPECT_FALSE(dom().exists(".admin-section table"));
    EXPECT_FALSE(toast());
  }
}

TEST_F(FeaturedTest, AnAddSendsTheIdAsTypedThenClearsTheFieldAndReloadsBothLoads) {
  answer_json("GET", kFeatured, "[]");
  answer_json("GET", kContent, kContentBody);
  // The add answer is held back one second so the busy button can be observed.
  answer("POST", kFeatured, CannedResponse::json(200, R"({"featured":[" lst-1 "]})").with_delay(1000ms));
  open_content(Who::Admin);
  // Nothing to add: no request, no text.
  click(kAdd);
  // An empty field sends no request and shows no text.
  EXPECT_EQ(count("POST", kFeatured), 0u);
  EXPECT_FALSE(toast());

  type(kField, " lst-1 ");
  // A raw click, so the busy state can be seen before settling.
  dom().click(kAdd);
  ASSERT_TRUE(platform::async::run_until([&] { return dom().text(kAdd) == "Adding..."; }, 5s));
  EXPECT_TRUE(dom().get(kAdd).attr("disabled"));
  // Set before settling, so the reload after the add shows the new id.
  answer_json("GET", kFeatured, R"([" lst-1 "])");
  app().settle();
  EXPECT_EQ(dom().text(kAdd), "Add to Featured");
  EXPECT_FALSE(dom().get(kAdd).attr("disabled"));
  // A successful add empties the field.
  EXPECT_EQ(dom().get(kField).value(), "");
  EXPECT_EQ(ids(), std::vector<std::string>{" lst-1 "});
  const auto add = last("POST", kFeatured);
  ASSERT_TRUE(add);
  // The id goes out exactly as typed, spaces included.
  EXPECT_EQ(add->body, R"({"listing_id":" lst-1 "})");
  EXPECT_EQ(add->header("authorization"), "Bearer admin-token");
  // Both the list and the texts are loaded a second time after the add.
  EXPECT_EQ(count("GET", kFeatured), 2u);
  EXPECT_EQ(count("GET", kContent), 2u);
}

TEST_F(FeaturedTest, AFailedAddKeepsTheIdAndWithoutTheRoleTheListStaysEmpty) {
  answer_json("POST", kFeatured, R"({"error":"admin role required"})", 403);
  open_content(Who::Buyer);
  // For a Buyer the list is never loaded, so the empty text shows.
  EXPECT_EQ(empty_text(), kEmpty);
  type(kField, "lst-2");
  click(kAdd);
  EXPECT_EQ(toast(), R"(HTTP 403 Forbidden: {"error":"admin role required"})");
  // A refused add keeps the typed id.
  EXPECT_EQ(dom().get(kField).value(), "lst-2");
  EXPECT_EQ(dom().text(kAdd), "Add to Featured");
  EXPECT_EQ(last("POST", kFeatured)->header("authorization"), "Bearer buyer-token");

  // Accepted: the field empties, the list (never loaded for this role) stays empty.
  answer_json("POST", kFeatured, "{}");
  click(kAdd);
  // An accepted add empties the field even though this role's list stays unloaded.
  EXPECT_EQ(dom().get(kField).value(), "");
  EXPECT_EQ(empty_text(), kEmpty);
  // Only the two POSTs went out: no load and no reload for this role.
  EXPECT_EQ(lines(), (std::vector<std::string>{"POST /api/v1/admin/featured",
                                               "POST /api/v1/admin/featured"}));
}

TEST_F(FeaturedTest, SignedOutAddAndRemoveDoNothing) {
  open_content(Who::SignedOut);
  type(kField, "lst-1");
  click(kAdd);
  // Signed out, the add keeps the id, shows no text and sends nothing.
  EXPECT_EQ(dom().get(kField).value(), "lst-1");
  EXPECT_FALSE(toast());
  EXPECT_TRUE(lines().empty());
}

TEST_F(FeaturedTest, RemoveSendsTheIdAsOneSegmentAndAFailureKeepsTheRow) {
  answer_json("GET", kFeatured, R"(["x?y","a/b"])");
  answer_json("GET", kContent, kContentBody);
  // The ? in x?y is percent-encoded as %3F so it stays one path segment.
  answer_json("DELETE", "/api/v1/admin/featured/x%3Fy", R"({"featured":["a/b"]})");
  // The slash in a/b is percent-encoded as %2F; this remove is refused.
  answer_json("DELETE", "/api/v1/admin/featured/a%2Fb", R"({"error":"listing is not featured"})", 404);
  open_content(Who::Admin);
  // Set before the click so the reload after the remove shows only a/b.
  answer_json("GET", kFeatured, R"(["a/b"])");
  click(kFirstRemove);
  const auto removed = last("DELETE", "/api/v1/admin/featured/x%3Fy");
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->header("authorization"), "Bearer admin-token");
  EXPECT_EQ(ids(), std::vector<std::string>{"a/b"});
  // A successful remove also reloads the texts.
  EXPECT_EQ(count("GET", kContent), 2u);

  click(kFirstRemove);
  // The refused remove shows the server's text.
  EXPECT_EQ(toast(), R"(HTTP 404 Not Found: {"error":"listing is not featured"})");
  EXPECT_EQ(ids(), std::vector<std::string>{"a/b"});
  // The refused remove leaves the row and reloads nothing: still the opening load and one reload.
  EXPECT_EQ(count("GET", kFeatured), 2u);
}

TEST_F(FeaturedTest, RemovingAnEmptyIdSendsNothingAndShowsTheRefusal) {
  answer_json("GET", kFeatured, R"(["","lst-2"])");
  answer_json("GET", kContent, kContentBody);
  // If an empty id ever produced a request, it would hit this bare collection path and succeed, so
  // the count below would show it.
  answer_json("DELETE", "/api/v1/admin/featured/", R"({"featured":[]})");
  open_content(Who::Admin);
  ASSERT_EQ(ids(), (std::vector<std::string>{"", "lst-2"}));
  // The number of requests sent so far, taken before the click.
  const auto before = sent().size();
  click(kFirstRemove);
  EXPECT_EQ(toast(), "invalid id for url path");
  // Nothing was sent, and both rows are still shown.
  EXPECT_EQ(sent().size(), before) << "no DELETE of the whole collection";
  EXPECT_EQ(ids(), (std::vector<std::string>{"", "lst-2"}));
}

TEST_F(FeaturedTest, OnlyTheAnswerOfTheLatestReloadIsShown) {
  answer_json("GET", kFeatured, R"(["one","two"])");
  answer_json("GET", kContent, kContentBody);
  // Both removes below target the first row, "one", because the list on show has not changed
  // between the clicks.
  answer_json("DELETE", "/api/v1/admin/featured/one", "{}");
    open_content(Who::Admin);

  // The first reload's answer is slow and stale; the second one's is fast.
  answer("GET", kFeatured, CannedResponse::json(200, R"(["stale"])").with_delay(1500ms));
  dom().click(kFirstRemove);
  // Waits until the first reload has been sent.
  ASSERT_TRUE(pump_until([&] { return count("GET", kFeatured) == 2; }));
  // The second reload is answered at once.
  answer_json("GET", kFeatured, R"(["fresh"])");
  dom().click(kFirstRemove);  // the list on show is still the first one
  // The fresh list appears while the stale answer is still pending.
  ASSERT_TRUE(platform::async::run_until([&] { return ids() == std::vector<std::string>{"fresh"}; }, 5s));
  platform::async::run_for(2000ms);  // past the stale answer's delay
  app().settle();
  // After the stale answer's delay has passed, the fresh list is still shown, so the late answer
  // was dropped.
  EXPECT_EQ(ids(), std::vector<std::string>{"fresh"});
  // Three loads: the opening one and one reload for each remove.
  EXPECT_EQ(count("GET", kFeatured), 3u);
}

}  // namespace
}  // namespace admin_test
