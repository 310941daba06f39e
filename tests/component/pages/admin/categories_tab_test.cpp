// The categories tab: the list in each state, the create form's checks and texts, and delete.

#include <chrono>
#include <string>
#include <vector>

#include "tests/component/pages/admin/admin_fixture.hpp"

namespace admin_test {
namespace {

using namespace std::chrono_literals;

// Public list endpoint. The tab loads it for every visitor, signed out too, and the first test
// checks that the request carries no authorization header.
constexpr const char* kList = "/api/v1/categories";
// Creates go here. Deletes go to this same path plus one encoded id segment, as the delete tests
// below expect.
constexpr const char* kCreate = "/api/v1/admin/categories";
// The three fields are found only by their placeholder texts, so a changed placeholder breaks
// these selectors; Name and Slug differ only in the case of their example word.
constexpr const char* kName = "input[placeholder=\"e.g. Woodworking\"]";
constexpr const char* kSlug = "input[placeholder=\"e.g. woodworking\"]";
constexpr const char* kDescription = "input[placeholder=\"Brief description\"]";
// TestDom acts on the first match.
constexpr const char* kFirstDelete = "table.admin-table > tbody button.btn-remove";
// Scoped to the form card so it cannot hit another button on the page.
constexpr const char* kSubmit = ".admin-form-card button[type=\"submit\"]";

// Two categories in two shapes the tab must both accept: an object whose id holds a slash, and a
// positional array of id, name, slug and description. Each becomes one table row.
const std::string kTwo =
    R"([{"id":"cat/1","name":"Glass","slug":"glass","description":null},)"
    R"(["c2","Wood","wood",null]])";

// Adds tab-specific helpers on top of the shared admin page fixture.
class CategoriesTabTest : public AdminPageTest {
 protected:
  // The page does not open on this tab, so every test first opens it as the given role and then
  // switches to Categories.
  void open_categories(Who who) {
    open(who);
    tab("Categories");
  }
  // Types all three fields, then settles once so the form's state is current before the next click
  // or read.
  void fill(const std::string& name, const std::string& slug, const std::string& description) {
    dom().input(kName, name);
    dom().input(kSlug, slug);
    dom().input(kDescription, description);
    app().settle();
  }
  // Reads back name, slug and description in the same order fill() takes them, so both can be
  // compared with one vector.
  std::vector<std::string> values() {
    return {dom().get(kName).value(), dom().get(kSlug).value(), dom().get(kDescription).value()};
  }
};

TEST_F(CategoriesTabTest, ListsTheCategoriesForAnybodyWithoutAToken) {
  answer_json("GET", kList, kTwo);
  open_categories(Who::SignedOut);
  EXPECT_EQ(dom().text(".admin-tab-content > h2.section-heading"), "Categories");
  // The whole form card is compared as markup: Name and Slug carry required and Description does
  // not, and every value starts empty.
  EXPECT_EQ(dom().get(".admin-form-card").html(),
            "<div class=\"card admin-form-card\"><h3 class=\"card-title\">Add Category</h3><form>"
            "<div class=\"form-grid admin-form-grid\">"
            "<div><label class=\"form-label\">Name</label>"
            "<input class=\"input\" placeholder=\"e.g. Woodworking\" value=\"\" required=\"\"></input></div>"
            "<div><label class=\"form-label\">Slug</label>"
            "<input class=\"input\" placeholder=\"e.g. woodworking\" value=\"\" required=\"\"></input></div>"
            "<div class=\"field-full\"><label class=\"form-label\">Description (optional)</label>"
            "<input class=\"input\" placeholder=\"Brief description\" value=\"\"></input></div>"
            "<div class=\"field-full form-actions\">"
            "<button type=\"submit\" class=\"btn-primary-sm\">Add Category</button></div>"
            "</div></form></div>");
  EXPECT_EQ(dom().texts("table.admin-table > thead th"),
            (std::vector<std::string>{"Name", "Slug", "Actions"}));
  const auto rows = dom().query_all("table.admin-table > tbody > tr");
  // ASSERT rather than EXPECT, so rows[0] below is never read from an empty vector.
  ASSERT_EQ(rows.size(), 2u);
  // The slug sits inside a code element; the row shows no id.
  EXPECT_EQ(rows[0].html(),
            "<tr><td>Glass</td><td><code>glass</code></td>"
            "<td><button class=\"btn-remove\">Delete</button></td></tr>");
  const auto request = last("GET", kList);
  ASSERT_TRUE(request);
  EXPECT_FALSE(request->has_header("authorization"));

  // Signed out: "Delete" does nothing at all, and "Add Category" asks to sign in.
  click(kFirstDelete);
  // Signed out, a delete click neither sends a request nor shows any text.
  EXPECT_FALSE(toast());
  fill("Glass Art", "glass-art", "");
  click(kSubmit);
  // The submit only shows the sign-in prompt; the typed values stay in the form.
  EXPECT_EQ(toast(), "Sign in as admin");
  EXPECT_EQ(values(), (std::vector<std::string>{"Glass Art", "glass-art", ""}));
  // The first list load is the only request of the whole test: neither the delete nor the submit
  // went out.
  EXPECT_EQ(lines(), std::vector<std::string>{"GET /api/v1/categories"});
}

TEST_F(CategoriesTabTest, AnEmptyListAndAFailedOne) {
  answer_json("GET", kList, "[]");
  open_categories(Who::Admin);
  // An empty array gives the empty-state text instead of a table.
  EXPECT_EQ(dom().text(".admin-tab-content > p.text-muted"), "No categories yet. Add one above.");

  // An object wrapping the list and an entry whose name is null are both refused as a list; the
  // tab then stays on its loading text while the form still renders.
  for (const char* body : {R"({"categories":[]})", R"([{"id":"c","name":null,"slug":"s"}])"}) {
    server().reset();
    answer_json("GET", kList, body);
    open_categories(Who::Admin);
    EXPECT_EQ(dom().text(".admin-tab-content > .spinner-container .spinner-text"),
              "Loading categories...");
    EXPECT_TRUE(dom().exists(".admin-form-card"));
  }
}

TEST_F(CategoriesTabTest, ACreateSendsTheTextsAsTypedThenClearsTheFormAndReloads) {
  answer_json("GET", kList, "[]");
  // The create answer is held back one second so the busy button can be observed before it
  // arrives.
  answer(
      "POST", kCreate,
      CannedResponse::json(201, R"({"id":"c9"})").with_delay(1000ms));
  open_categories(Who::Buyer);  // any role may try; the server decides
  fill("  Glass  ", " glass ", "");
  // dom().click rather than click(), so the test can watch the in-flight state before settling.
  dom().click(kSubmit);
  ASSERT_TRUE(platform::async::run_until(
      [&] { return dom().text(kSubmit) == "Adding..."; }, 5s));
  // The button is disabled while the request is open, so a second submit cannot start.
  EXPECT_TRUE(dom().get(kSubmit).attr("disabled"));
  // Set before settling, so the reload that follows a successful create gets two rows.
  answer_json("GET", kList, kTwo);
  app().settle();

  const auto create = last("POST", kCreate);
  ASSERT_TRUE(create);
  // Keys go out in alphabetical order, name and slug keep their spaces, and an empty description
  // is sent as null.
  EXPECT_EQ(create->body, R"({"description":null,"name":"  Glass  ","slug":" glass "})");
  EXPECT_EQ(create->header("authorization"), "Bearer buyer-token");
  EXPECT_EQ(values(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(dom().text(kSubmit), "Add Category");
  EXPECT_FALSE(dom().get(kSubmit).attr("disabled"));
  // Two loads: the first opening and the reload after the create.
  EXPECT_EQ(count("GET", kList), 2u);
  EXPECT_EQ(dom().count("table.admin-table > tbody > tr"), 2u);

  // A description of blanks goes out as typed.
  fill("Wood", "wood", "   ");
  click(kSubmit);
  // A description of three spaces is not empty, so it is sent as text rather than null.
  EXPECT_EQ(last("POST", kCreate)->body, R"({"description":"   ","name":"Wood","slug":"wood"})");
}

TEST_F(CategoriesTabTest, AFailedCreateKeepsTheFormAndTheList) {
  answer_json("GET", kList, kTwo);
  answer_json("POST", kCreate, R"({"error":"admin role required"})", 403);
  open_categories(Who::Buyer);
  fill("Glass", "glass", "Blown and fused");
  click(kSubmit);
  // A refusal shows as "HTTP", status, reason phrase, a colon and the raw response body.
  EXPECT_EQ(toast(), R"(HTTP 403 Forbidden: {"error":"admin role required"})");
  EXPECT_EQ(values(), (std::vector<std::string>{"Glass", "glass", "Blown and fused"}));
  EXPECT_EQ(dom().text(kSubmit), "Add Category");
  // A failed create does not reload the list: the opening load is still the only one.
  EXPECT_EQ(count("GET", kList), 1u);
  EXPECT_EQ(last("POST", kCreate)->body,
            R"({"description":"Blown and fused","name":"Glass","slug":"glass"})");

  // A 2xx answer without a JSON body is no success either.
  answer("POST", kCreate, CannedResponse::empty(200));
  click(kSubmit);
  ASSERT_TRUE(toast());
  // The earlier 403 text must be replaced by a new one; the new wording itself is not fixed here.
  EXPECT_NE(*toast(), R"(HTTP 403 Forbidden: {"error":"admin role required"})");
  EXPECT_EQ(values()[0], "Glass");
  // Still one load: the empty 200 did not count as success, so nothing was reloaded.
  EXPECT_EQ(count("GET", kList), 1u);
}

TEST_F(CategoriesTabTest, EmptyNameOrSlugIsHeldBack) {
  answer_json("GET", kList, "[]");
  open_categories(Who::Admin);
  // A boolean attribute that is present reads back as an empty string; an absent one reads back as
  // no value at all.
  EXPECT_EQ(dom().get(kName).attr("required"), "");
  EXPECT_EQ(dom().get(kSlug).attr("required"), "");
  EXPECT_FALSE(dom().get(kDescription).attr("required"));
  // The button does not send with an empty required field.
  fill("", "glass", "");
  // The required name field stops the button's submit, so no POST goes out.
  click(kSubmit);
  EXPECT_EQ(count("POST", kCreate), 0u);
  // A submit event that gets past the fields' own check is answered by the handler.
  dom().fire(".admin-form-card form", "submit");
  app().settle();
  // The handler's own check finds the empty name and answers with this text instead of sending.
  EXPECT_EQ(toast(), "Name and slug are required");
  EXPECT_EQ(count("POST", kCreate), 0u);
  // Blanks are text: they pass and go out unchanged.
  answer_json("POST", kCreate, "{}");
  fill(" ", " ", "");
  click(kSubmit);
  // Single spaces pass both checks and go out unchanged, with the empty description again as null.
  EXPECT_EQ(last("POST", kCreate)->body, R"({"description":null,"name":" ","slug":" "})");
}

TEST_F(CategoriesTabTest, DeleteSendsTheIdAsOnePathSegmentAndReloads) {
  answer_json("GET", kList, kTwo);
  // The slash in cat/1 is percent-encoded as %2F, so the id stays one path segment; the stub
  // answers only that exact path.
  answer_json("DELETE", "/api/v1/admin/categories/cat%2F1", R"({"deleted":"cat/1"})");
  open_categories(Who::Admin);
  // Set before the click so the reload after the delete shows only the second category.
  answer_json("GET", kList, R"([["c2","Wood","wood",null]])");
  click(kFirstDelete);
  const auto del = last("DELETE", "/api/v1/admin/categories/cat%2F1");
  ASSERT_TRUE(del);
  EXPECT_EQ(del->header("authorization"), "Bearer admin-token");
  EXPECT_TRUE(del->body.empty());
  // After the reload only the second category is left.
  EXPECT_EQ(dom().texts("table.admin-table > tbody code"), std::vector<std::string>{"wood"});

  // A refused delete shows its text; the list is not reloaded; an earlier text is replaced.
  answer_json("DELETE", "/api/v1/admin/categories/c2", R"({"error":"category not found"})", 404);
  // Loads counted before the refused delete, to prove it triggers none.
  const auto loads = count("GET", kList);
  click(kFirstDelete);
  // The refusal text replaces any earlier one and follows the same HTTP format as other failures.
  EXPECT_EQ(toast(), R"(HTTP 404 Not Found: {"error":"category not found"})");
  EXPECT_EQ(count("GET", kList), loads);
  // Every click sends its own request: no confirmation, no busy state.
  dom().click(kFirstDelete);
  dom().click(kFirstDelete);
  app().settle();
  // Three deletes: one from the refused click above and one for each of these two clicks.
  EXPECT_EQ(count("DELETE", "/api/v1/admin/categories/c2"), 3u);
}

TEST_F(CategoriesTabTest, DeletingACategoryWithAnEmptyIdSendsNothingAndShowsTheRefusal) {
  answer_json("GET", kList, R"([["","Glass","glass",null],["c2","Wood","wood",null]])");
  // If an empty id ever produced a request, it would hit this bare collection path and succeed, so
  // the request count below would show it.
  answer_json("DELETE", "/api/v1/admin/categories/", R"({"deleted":""})");
  open_categories(Who::Admin);
  ASSERT_EQ(dom().texts("table.admin-table > tbody code"), (std::vector<std::string>{"glass", "wood"}));
  // The number of requests sent so far, taken before the click.
  const auto before = sent().size();
  click(kFirstDelete);
  // An empty id is refused before any request is built.
  EXPECT_EQ(toast(), "invalid id for url path");
  EXPECT_EQ(sent().size(), before) << "no DELETE of the whole collection";
  // Nothing was removed or reloaded: both rows are still shown.
  EXPECT_EQ(dom().texts("table.admin-table > tbody code"), (std::vector<std::string>{"glass", "wood"}));
}

}  // namespace
}  // namespace admin_test
