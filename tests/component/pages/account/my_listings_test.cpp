// "My listings": the marketplace's first 50 listings for a signed-in user, the loading text when
// signed out or when the load fails, the empty card, and the button that opens the form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/component/pages/account/account_fixture.hpp"

namespace {

using account_test::AccountPagesTest;
using account_test::CannedResponse;
using account_test::kListingsPath;
using account_test::listing_json;
using account_test::page_json;
using account_test::scripted_server;

// The complete target, query included, that the page sends for its first page.
constexpr const char* kFirstFifty = "/api/v1/listings?page=1&per_page=50";
// Shown both while signed out and after a failed load; neither case shows an error.
constexpr const char* kLoadingText = "Loading your listings...";

class MyListingsTest : public AccountPagesTest {
 protected:
  // A later call replaces the GET answer, so each test sets its own before opening the page.
  void answer(CannedResponse response) {
    scripted_server().on("GET", kListingsPath, std::move(response));
  }
  // Only requests whose whole target equals kFirstFifty count. Another page or page size would
  // not.
  std::size_t first_fifty_requests() {
    std::size_t n = 0;
    for (const auto& r : requests_to("GET", kListingsPath)) n += r.target == kFirstFifty;
    return n;
  }
};

TEST_F(MyListingsTest, SignedOutItSendsNothingAndKeepsTheLoadingText) {
  // A server answer is ready, so sending nothing is the page's own choice when signed out and is
  // not caused by a missing answer.
  answer(CannedResponse::json(200, page_json({listing_json("a", "A", 100, "USD", 1)}, 1)));
  auto& app = open("/account/listings");
  const auto& dom = app.dom();
  EXPECT_EQ(first_fifty_requests(), 0u);
  EXPECT_EQ(dom.text(".account-page > .account-header > h1.page-title"), "My Listings");
  EXPECT_EQ(dom.text(".account-header > button.btn-primary-lg"), "Create Listing");
  EXPECT_EQ(dom.text(".account-page > .spinner-container .spinner-text"), kLoadingText);
  EXPECT_FALSE(dom.exists("table"));

  EXPECT_EQ(dom.title(), "My Listings - Quilora");
  EXPECT_EQ(dom.meta("description"), "Manage your Quilora listings.");
  EXPECT_EQ(dom.meta("robots"), "noindex, follow");
  EXPECT_EQ(dom.link_href("canonical"), "/account/listings");
  // Counts every node in the head, so an extra tag from the page breaks this.
  ASSERT_EQ(dom.head().nodes.size(), 4u);  // the frame's stylesheet, then the page's three

  // The form opens and cancels as usual.
  app.dom().click(".account-header > button");
  app.settle();
  EXPECT_TRUE(dom.exists(".account-page > .card form"));
  app.dom().click(".form-actions button.btn-outline-lg");
  app.settle();
  EXPECT_FALSE(dom.exists(".account-page form"));
  EXPECT_EQ(first_fifty_requests(), 0u);
}

TEST_F(MyListingsTest, SignedInItListsTheFirstFiftyInTheServersOrder) {
  std::vector<std::string> items = {
      listing_json("abc", "Blue Vase", 1999, "USD", -2, "shop-1"),
      listing_json("l-2", "Oak Bowl", 4500, "EUR", 3, "shop-2"),  // another seller's
  };
  // Together with the two above, this makes exactly 50 items (3 to 50 adds 48).
  for (int n = 3; n <= 50; ++n) {
    items.push_back(listing_json("l-" + std::to_string(n), "Item " + std::to_string(n), n * 100,
                                 "USD", n, "shop-" + std::to_string(n % 4)));
  }
  // The total of 120 is more than one page, yet the page shows no pagination, as checked below.
  answer(CannedResponse::json(200, page_json(items, 120)));
  sign_in_at_start();
  auto& app = open("/account/listings");
  const auto& dom = app.dom();

  const auto sent = requests_to("GET", kListingsPath);
  ASSERT_EQ(first_fifty_requests(), 1u);
  for (const auto& r : sent) {
    // The list is fetched without an authorization header even when signed in.
    EXPECT_FALSE(r.has_header("authorization")) << "the listings are public";
  }

  EXPECT_EQ(dom.texts("table.admin-table > thead th"),
            (std::vector<std::string>{"Title", "Price", "Status", "Qty"}));
  ASSERT_EQ(dom.count(".account-page > .table-wrap > table.admin-table > tbody > tr"), 50u);
  // USD is shown as a dollar amount with two decimals, 1999 becoming $19.99. The EUR row below
  // shows the raw minor units followed by the code, "4500 EUR".
  EXPECT_EQ(dom.get("tbody > tr").html(),
            "<tr><td><a href=\"/listings/abc\">Blue Vase</a></td><td>$19.99</td>"
            "<td><span class=\"badge\">published</span></td><td>-2</td></tr>");
  const auto rows = dom.query_all("tbody > tr");
  EXPECT_EQ(rows[1].html(),
            "<tr><td><a href=\"/listings/l-2\">Oak Bowl</a></td><td>4500 EUR</td>"
            "<td><span class=\"badge\">published</span></td><td>3</td></tr>");
  EXPECT_EQ(rows[49].children()[0].text(), "Item 50");
  // Every row's badge reads "published", whatever the listing.
  for (const auto& badge : dom.texts("tbody .badge")) EXPECT_EQ(badge, "published");
  EXPECT_FALSE(dom.exists(".pagination"));
  EXPECT_FALSE(dom.exists(".spinner-container"));

  // A title link moves to the product route with the id unchanged.
  app.dom().click("tbody a[href=\"/listings/abc\"]");
  app.settle();
  EXPECT_EQ(dom.current_path(), "/listings/abc");
}

TEST_F(MyListingsTest, AnEmptyAnswerShowsTheEmptyCardAndNoTable) {
  answer(CannedResponse::json(200, page_json({}, 0)));
  sign_in_at_start();
  auto& app = open("/account/listings");
  EXPECT_EQ(app.dom().get(".account-page > .empty-state").html(),
            "<div class=\"empty-state\"><div class=\"empty-icon\" aria-hidden=\"true\">"
            "\U0001F4E6</div><h3 class=\"empty-title\">No listings yet</h3>"
            "<p class=\"empty-desc\">Create your first listing to start selling on Quilora.</p>"
            "</div>");
  EXPECT_FALSE(app.dom().exists("table"));
}

TEST_F(MyListingsTest, AFailedLoadKeepsTheLoadingTextWithoutAnError) {
  std::string no_quantity = listing_json("x", "X", 100, "USD", 1);
  // Removes the 13 characters of ",\"quantity\":1" to leave an item without a quantity. Even
  // though the first item in that page is whole, no table must appear.
  no_quantity.replace(no_quantity.find(",\"quantity\":1"), 13, "");
  const CannedResponse failures[] = {
      CannedResponse::json(500, "{\"error\":\"boom\"}"),
      CannedResponse::json(200, page_json({listing_json("a", "A", 1, "USD", 1), no_quantity}, 2)),
      CannedResponse::json(200, "not json"),
  };
  // Signed in once; each case then opens a fresh page against the answer just set.
  sign_in_at_start();
  for (const auto& failure : failures) {
    // Traced by body, because the 500 case and the bad-JSON case are told apart by it.
    SCOPED_TRACE(failure.body);
    answer(failure);
    auto& app = open("/account/listings");
    EXPECT_EQ(app.dom().text(".account-page > .spinner-container .spinner-text"), kLoadingText);
    EXPECT_FALSE(app.dom().exists("table"));
    EXPECT_FALSE(app.dom().exists(".toast"));
  }
}

TEST_F(MyListingsTest, CreateListingOpensOneFormAndKeepsWhatWasTyped) {
  answer(CannedResponse::json(200, page_json({listing_json("a", "A", 100, "USD", 1)}, 1)));
  sign_in_at_start();
  auto& app = open("/account/listings");
  auto& dom = app.dom();
  EXPECT_FALSE(dom.exists(".account-page form"));
  dom.click(".account-header > button");
  app.settle();
  // Between the header and the table, with no wrapper of its own.
  std::vector<std::string> order;
  for (const auto& child : dom.get(".account-page").children()) {
    // Each child is written as tag.class, with an empty class if there is none, so both placement
    // and lack of a wrapper are checked.
    order.push_back(child.tag() + "." + child.attr("class").value_or(""));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"div.account-header", "div.card", "div.table-wrap"}));

  dom.input("#listing-title", "Vase");
  // A second click on the header button neither adds a form nor clears what was typed.
  dom.click(".account-header > button");
  app.settle();
  EXPECT_EQ(dom.count(".account-page form"), 1u);
  EXPECT_EQ(dom.get("#listing-title").value(), "Vase");

  // Cancel closes it; opening it again starts afresh. The table was never reloaded.
  dom.click(".form-actions button[type=\"button\"]");
  app.settle();
  EXPECT_FALSE(dom.exists(".account-page form"));
  dom.click(".account-header > button");
  app.settle();
  // The cancelled form's values are gone, so a reopened form starts empty.
  EXPECT_EQ(dom.get("#listing-title").value(), "");
  // Only the load made when the page opened; opening and cancelling the form never reload the
  // table.
  EXPECT_EQ(first_fifty_requests(), 1u);
}

}  // namespace
