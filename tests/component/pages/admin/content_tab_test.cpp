// The content tab: its two loads in order, the form filled once per answer, and the save.

#include <chrono>
#include <string>
#include <vector>

#include "tests/component/pages/admin/admin_fixture.hpp"

namespace admin_test {
namespace {

using namespace std::chrono_literals;

// Holds the three homepage texts: read with GET, written with PUT.
constexpr const char* kContent = "/api/v1/admin/content";
// The featured list, which the tab must receive before it asks for the texts.
constexpr const char* kFeatured = "/api/v1/admin/featured";
// TestDom acts on the first match: the title; the heading is found by the text it holds.
constexpr const char* kTitle = ".form-stack > div > input";
// The subtitle is the only textarea in the form.
constexpr const char* kSubtitle = ".form-stack > div > textarea";
// The save button inside the form's action row.
constexpr const char* kSave = ".form-actions > button[type=\"submit\"]";
// The three loaded texts that several tests expect to see back in the form.
constexpr const char* kLoaded =
    R"({"hero_title":"Made by hand","hero_subtitle":"Art from makers","featured_heading":"Picks"})";

class ContentTabTest : public AdminPageTest {
 protected:
  // The page does not open on this tab, so every test first opens it as the given role and then
  // switches to Content.
  void open_content(Who who) {
    open(who);
    tab("Content");
  }
  std::vector<std::string> fields() {
    // kTitle also matches the heading input, so query_all returns title first and heading second.
    const auto inputs = dom().query_all(kTitle);
    // Returns title, subtitle and heading in that order; at() throws if the heading input is
    // missing.
    return {inputs.at(0).value(), dom().get(kSubtitle).value(), inputs.at(1).value()};
  }
  // Picks the input whose value attribute equals the given text, so it finds the heading only
  // while it still holds that text.
  static std::string heading(const std::string& now) {
    return ".form-stack > div > input[value=\"" + now + "\"]";
  }
};

TEST_F(ContentTabTest, TheTextsAreAskedForOnlyAfterTheFeaturedListArrived) {
  // A list whose answer never completes: the tab stays suspended on it.
  answer("GET", kFeatured, CannedResponse::stalled_body(200, R"(["lst-1")"));
  answer_json("GET", kContent, kLoaded);
  open(Who::Admin);
  // A raw click without settling, because settling would wait on the stalled answer.
  dom().click("nav.admin-tabs button[aria-label=\"Content\"]");
  // Waits until the featured request has gone out.
  ASSERT_TRUE(pump_until([&] { return count("GET", kFeatured) == 1; }));
  platform::async::run_for(200ms);
  // No tab heading yet, and the texts were not requested: the tab waits on the featured list.
  EXPECT_FALSE(dom().exists(".admin-tab-content h2"));
  EXPECT_EQ(count("GET", kContent), 0u);

  // Leaving the page drops the stalled load; a new tab gets its list, and only then asks for
  // the texts.
  app().go("/");
  answer_json("GET", kFeatured, R"(["lst-1"])");
  app().go("/admin");
  tab("Content");
  auto admin_lines = lines();
  // Keeps only admin endpoint lines, dropping any other request the page makes.
  std::erase_if(admin_lines, [](const std::string& l) { return !l.starts_with("GET /api/v1/admin/"); });
  // Each visit loads the dashboard and the featured list; only the second visit, whose featured
  // list completes, goes on to ask for the texts.
  EXPECT_EQ(admin_lines, (std::vector<std::string>{"GET /api/v1/admin/dashboard",
                                                   "GET /api/v1/admin/featured",
                                                   "GET /api/v1/admin/dashboard",
                                                   "GET /api/v1/admin/featured",
                                                   "GET /api/v1/admin/content"}));
  EXPECT_EQ(dom().text(".admin-tab-content > h2.section-heading"), "Homepage Content");
  EXPECT_EQ(fields(), (std::vector<std::string>{"Made by hand", "Art from makers", "Picks"}));
  EXPECT_EQ(dom().get(kSubtitle).attr("rows"), "3");
  EXPECT_EQ(dom().texts(".form-label"),
            (std::vector<std::string>{"Hero Title", "Hero Subtitle", "Featured Section Heading"}));
  // The texts load carries the admin's token.
  EXPECT_EQ(last("GET", kContent)->header("authorization"), "Bearer admin-token");
}

TEST_F(ContentTabTest, TheSavedBodyHoldsTheTextsAsTypedInKeyOrder) {
  answer_json("GET", kFeatured, "[]");
  answer_json("GET", kContent, kLoaded);
  // The save answer is held back one second so the busy button can be observed.
  answer("PUT", kContent, CannedResponse::json(200, "{}").with_delay(1000ms));
  open_content(Who::Admin);
  dom().click(kSave);
  // Waits for the busy label while the PUT is open, without settling.
  ASSERT_TRUE(platform::async::run_until([&] { return dom().text(kSave) == "Saving..."; }, 5s));
  // The button stays disabled until the answer arrives.
  EXPECT_TRUE(dom().get(kSave).attr("disabled"));
  app().settle();
  EXPECT_EQ(dom().text(kSave), "Save Content");
  // The unchanged loaded texts are sent back with their keys in alphabetical order.
  EXPECT_EQ(last("PUT", kContent)->body,
            R"({"featured_heading":"Picks","hero_subtitle":"Art from makers","hero_title":"Made by hand"})");
  EXPECT_EQ(last("PUT", kContent)->header("authorization"), "Bearer admin-token");
  EXPECT_EQ(count("GET", kContent), 1u);  // a save reloads nothing

  type(kTitle, " Spaced ");
  type(kSubtitle, "");
  click(kSave);
  // Leading and trailing spaces are kept and an empty subtitle is sent as an empty string, not
  // null.
  EXPECT_EQ(last("PUT", kContent)->body,
            R"({"featured_heading":"Picks","hero_subtitle":"","hero_title":" Spaced "})");
  // A successful save leaves the typed texts in the form.
  EXPECT_EQ(fields(), (std::vector<std::string>{" Spaced ", "", "Picks"}));
}

TEST_F(ContentTabTest, TheFormIsFilledOncePerAnswerNeverByARender) {
  answer_json("GET", kFeatured, "[]");
  answer_json("GET", kContent, kLoaded);
  open_content(Who::Admin);
  // Clearing the title no longer puts the loaded texts back over what was typed.
  type(kSubtitle, "my own words");
  // Emptying the title afterwards must not bring the loaded title or subtitle back.
  type(kTitle, "");
  EXPECT_EQ(fields(), (std::vector<std::string>{"", "my own words", "Picks"}));

  // A loaded empty title fills once; typing afterwards is kept.
  server().reset();
  answer_json("GET", kFeatured, "[]");
  answer_json("GET", kContent,
              R"({"hero_title":"","hero_subtitle":"Sub","featured_heading":"Head"})");
  open_content(Who::Admin);
  EXPECT_EQ(fields(), (std::vector<std::string>{"", "Sub", "Head"}));
  // The heading is found by its current text, which is the loaded one.
  type(heading("Head"), "Typed heading");
  type(kSubtitle, "Typed sub");
  EXPECT_EQ(fields(), (std::vector<std::string>{"", "Typed sub", "Typed heading"}));
  // Typing caused no second load of the texts.
  EXPECT_EQ(count("GET", kContent), 1u);
}

TEST_F(ContentTabTest, AReloadLeavesATypedTitleAndItsFieldsAlone) {
  answer_json("GET", kFeatured, "[]");
  answer_json("GET", kContent, kLoaded);
  answer_json("POST", kFeatured, "{}");
  open_content(Who::Admin);
  type(kTitle, "My title");
  type(heading("Picks"), "My heading");
  // The listing id field of the featured section on the same tab.
  type("input[placeholder=\"Listing ID\"]", "lst-1");
  // An accepted add reloads the texts as well.
  click(".featured-add-row > button");
  // Two loads: the opening one and the one after the add.
  EXPECT_EQ(count("GET", kContent), 2u);
  // The reload filled nothing over what was typed; the untouched subtitle keeps its loaded text.
  EXPECT_EQ(fields(), (std::vector<std::string>{"My title", "Art from makers", "My heading"}));
}

TEST_F(ContentTabTest, WithoutTheRoleAdminTheFormStaysEmptyButSavesStillGoOut) {
  // Roles other than exactly Admin.
  for (Who who : {Who::Buyer, Who::CapitalAdmin}) {
    SCOPED_TRACE(name_of(who));
    server().reset();
    answer_json("PUT", kContent, R"({"error":"admin role required"})", 403);
    open_content(who);
    // No texts were loaded for these roles, so all three fields stay empty.
    EXPECT_EQ(fields(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(dom().text(".admin-section > p.text-muted"), "No featured listings yet.");
    // The save is still sent, with this role's token, and the server refuses it.
    click(kSave);
    EXPECT_EQ(toast(), R"(HTTP 403 Forbidden: {"error":"admin role required"})");
    // The PUT is the only request: the tab made no load for these roles.
    EXPECT_EQ(lines(), std::vector<std::string>{"PUT /api/v1/admin/content"});
    EXPECT_EQ(last("PUT", kContent)->header("authorization"), "Bearer " + token_of(who));
    EXPECT_EQ(dom().text(kSave), "Save Content");
  }
}

TEST_F(ContentTabTest, SignedOutSavingAsksToSignInAndFailedSavesKeepTheTexts) {
  // No stubs are needed here because, signed out, nothing is sent.
  open_content(Who::SignedOut);
  type(kTitle, "Title");
  click(kSave);
  // Signed out, save only shows the sign-in prompt and the button is back to its label.
  EXPECT_EQ(toast(), "Sign in as admin");
  EXPECT_EQ(dom().text(kSave), "Save Content");
  EXPECT_TRUE(lines().empty());

  // A server error and an empty 200; both must count as a failed save.
  for (CannedResponse response :
       {CannedResponse::json(500, R"({"error":"boom"})"), CannedResponse::empty(200)}) {
    server().reset();
    answer_json("GET", kFeatured, "[]");
    answer_json("GET", kContent, kLoaded);
    answer("PUT", kContent, response);
    open_content(Who::Admin);
    type(heading("Picks"), "New heading");
    click(kSave);
    ASSERT_TRUE(toast());
    // Only the 500 has a known text; for the empty 200 it is enough that some text is shown.
    if (response.status == 500) {
      EXPECT_EQ(*toast(), R"(HTTP 500 Internal Server Error: {"error":"boom"})");
    }
    EXPECT_EQ(dom().text(kSave), "Save Content");
    // A failed save keeps every typed and loaded text in the form.
    EXPECT_EQ(fields(), (std::vector<std::string>{"Made by hand", "Art from makers", "New heading"}));
  }
}

TEST_F(ContentTabTest, ComingBackStartsEmptyAndLoadsAgain) {
  answer_json("GET", kFeatured, "[]");
  answer_json("GET", kContent, kLoaded);
  open_content(Who::Admin);
  type(kTitle, "Unsaved");
  // Switching away unmounts the tab, so the unsaved title is lost.
  tab("Users");
  tab("Content");
  // The new instance fills from a fresh load, not from what was typed.
  EXPECT_EQ(fields(), (std::vector<std::string>{"Made by hand", "Art from makers", "Picks"}));
  // Each opening of the tab loads both the texts and the featured list.
  EXPECT_EQ(count("GET", kContent), 2u);
  EXPECT_EQ(count("GET", kFeatured), 2u);
}

}  // namespace
}  // namespace admin_test
