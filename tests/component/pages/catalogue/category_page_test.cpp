// The category page against the scriptable marketplace: head and heading from the slug, the
// request, each state of the results, the pager, and another category as a new showing.

#include <string>
#include <vector>

#include "tests/component/pages/catalogue/catalogue_fixture.hpp"
#include "tests/component/pages/support/page_head.hpp"

using namespace catalogue_test;
using namespace std::chrono_literals;
using pages_test::scripted_server;

namespace {

// The search endpoint the category page asks; every request to it is recorded with its full
// target.
constexpr const char* kSearch = "/api/v1/search";

class CategoryPageTest : public CatalogueTest {
 protected:
  void answer_search(const CannedResponse& response) { scripted_server().on("GET", kSearch, response); }
  platform::testing::TestDom& dom() { return app_->dom(); }
  // Full targets, path and query, of every search request, oldest first, so query strings can be
  // compared exactly.
  std::vector<std::string> search_targets() {
    std::vector<std::string> targets;
    for (const auto& request : requests_to(kSearch)) targets.push_back(request.target);
    return targets;
  }
};

TEST_F(CategoryPageTest, NamesTheSlugAndAsksForItsFirstPage) {
  // l1 carries a primary_image value and a USD price, and l2 is priced in JPY; the card checks
  // below show how each is drawn.
  answer_search(json_answer(results({search_item("l1", "Blue Vase", 1999, "USD", "data:image/png;base64,AA"),
                                     search_item("l2", "Cup", 500, "JPY")})));
  sign_in_on_disk();
  // Signed in on disk beforehand, to show that the search is still sent without a token.
  open("/categories/ceramics");
  const std::vector<pages_test::HeadAttrs> expected = {
      {{"rel", "stylesheet"}, {"href", "/style.css"}},
      {{"name", "description"}, {"content", "Browse ceramics on Quilora. Handmade art and crafts."}},
      {{"property", "og:title"}, {"content", "ceramics - Quilora"}},
      {{"property", "og:type"}, {"content", "website"}},
      {{"name", "twitter:card"}, {"content", "summary"}},
      {{"rel", "canonical"}, {"href", "/categories/ceramics"}},
  };
  // The title is the bare slug, while og:title appends " - Quilora".
  EXPECT_EQ(dom().title(), "ceramics");
  ASSERT_NO_FATAL_FAILURE(pages_test::expect_head(dom(), expected));

  const auto page = dom().get("main > div.search-page");
  ASSERT_EQ(page.children().size(), 2u) << "no pager for one page";
  EXPECT_EQ(dom().text(".search-page > h1.page-title"), "Category: ceramics");
  const auto cards = dom().query_all(".search-page > .listing-grid > a.listing-card");
  ASSERT_EQ(cards.size(), 2u);
  // Despite its image value, l1's card shows the camera placeholder. The 1999 USD price is drawn
  // as "$19.99", whereas the JPY amount 500 stays "500 JPY".
  EXPECT_EQ(cards[0].html(),
            "<a class=\"listing-card\" href=\"/listings/l1\"><div class=\"listing-image-placeholder\" "
            "aria-hidden=\"true\">📷</div><div class=\"listing-info\"><div "
            "class=\"listing-title\">Blue Vase</div><div class=\"listing-price\">$19.99</div></div></a>");
  EXPECT_EQ(dom().text("a[href=\"/listings/l2\"] .listing-price"), "500 JPY");

  const auto requests = requests_to(kSearch);
  ASSERT_EQ(requests.size(), 1u);
  // The query order is q (empty), page, per_page of 20, then category.
  EXPECT_EQ(requests[0].target, "/api/v1/search?q=&page=1&per_page=20&category=ceramics");
  EXPECT_FALSE(requests[0].has_header("Authorization"));
}

TEST_F(CategoryPageTest, ADecodedSlugIsShownAndSentAsTyped) {
  answer_search(json_answer(results({})));
  // The %20 is decoded for the heading, title and canonical link, and encoded again in the
  // request's category parameter.
  open("/categories/home%20decor");
  EXPECT_EQ(dom().text("h1.page-title"), "Category: home decor");
  EXPECT_EQ(dom().title(), "home decor");
  EXPECT_EQ(dom().link_href("canonical"), "/categories/home decor");
  EXPECT_EQ(search_targets(), std::vector<std::string>{"/api/v1/search?q=&page=1&per_page=20&category=home%20decor"});
}

TEST_F(CategoryPageTest, NothingToShowGivesOneCardAndNoPlaceholders) {
  // An empty list, a 503 and a dropped connection all end in the same empty state, with the pager
  // rendering as an empty comment node.
  const CannedResponse answers[] = {
      json_answer(results({})),
      CannedResponse::json(503, "{\"error\":\"down\"}"),
      CannedResponse::close_early(),
  };
  for (const CannedResponse& answer : answers) {
    // Reset each round so the request count checks only this round's search.
    scripted_server().reset();
    answer_search(answer);
    open("/categories/ceramics");
    EXPECT_EQ(dom().get("main").html(),
              "<main role=\"main\"><div class=\"search-page\"><h1 class=\"page-title\">Category: "
              "ceramics</h1><div class=\"empty-state\"><div class=\"empty-icon\" "
              "aria-hidden=\"true\">📂</div><h3 class=\"empty-title\">Nothing in this category "
              "yet</h3><p class=\"empty-desc\">Check back later for new listings.</p></div><!----></div></main>")
        << "the pager renders nothing for one page";
    EXPECT_EQ(search_targets().size(), 1u) << "no retry";
  }
}

TEST_F(CategoryPageTest, AnEmptySlugAsksNothing) {
  answer_search(json_answer(many_results(3)));
  // With an empty slug no search is made, even though one is scripted with three results.
  open("/categories//");
  EXPECT_EQ(dom().text("h1.page-title"), "Category: ");
  EXPECT_EQ(dom().text(".empty-title"), "Nothing in this category yet");
  EXPECT_TRUE(search_targets().empty());
}

TEST_F(CategoryPageTest, MoreThanTwentyResultsShowAPagerThatAsksForPageTwo) {
  answer_search(json_answer(many_results(25)));
  open("/categories/supplies");
  // All 25 results are drawn at once. Because that is more than the 20 per page, the pager offers
  // pages 1 and 2.
  EXPECT_EQ(dom().count(".listing-grid > a.listing-card"), 25u);
  EXPECT_EQ(dom().get("nav.pagination").attr("aria-label"), "Search results pages");
  EXPECT_EQ(dom().texts("nav.pagination button"),
            (std::vector<std::string>{"‹ Prev", "1", "2", "Next ›"}));
  // Next asks the same category for page 2, and that page then shows as current.
  dom().click("nav.pagination button[aria-label=\"Next page\"]");
  app_->settle();
  EXPECT_EQ(search_targets().back(), "/api/v1/search?q=&page=2&per_page=20&category=supplies");
  EXPECT_EQ(dom().get("button.page-current").text(), "2");
}

TEST_F(CategoryPageTest, TheWindowWaitsForTheFirstRunAndAPageChangeAbandonsTheRunInFlight) {
  // Every search answer is held back by 400 ms.
  answer_search(json_answer(many_results(25)).with_delay(400ms));
  open_unsettled("/categories/supplies");
  // The two requests are the home page's and the category's first search; the page is not drawn
  // until that search answers.
  ASSERT_TRUE(pump_until_requests(2));
  EXPECT_FALSE(dom().exists(".search-page"));
  app_->settle();
  ASSERT_EQ(dom().count("a.listing-card"), 25u);

  // Page 2 is slow; page 1 asked again meanwhile wins.
  std::size_t before = scripted_server().request_count();
  // Page 2's slow search is left in flight while page 1 is asked again, with a quick 21-result
  // answer.
  dom().click("nav.pagination button[aria-label=\"Page 2\"]");
  ASSERT_TRUE(pump_until_requests(before + 1));
  EXPECT_EQ(dom().count("a.listing-card"), 25u) << "the previous answer stays meanwhile";
  answer_search(json_answer(many_results(21)));
  before = scripted_server().request_count();
  dom().click("nav.pagination button[aria-label=\"Page 1\"]");
  ASSERT_TRUE(pump_until_requests(before + 1));
  app_->settle();
  // This wait is long enough for the delayed page-2 answer to arrive; the 21 cards that remain
  // show that it was dropped.
  platform::async::run_for(600ms);
  app_->settle();
  EXPECT_EQ(dom().count("a.listing-card"), 21u);
  EXPECT_EQ(search_targets().back(), "/api/v1/search?q=&page=1&per_page=20&category=supplies");
}

TEST_F(CategoryPageTest, AnotherCategoryIsANewShowingFromPageOne) {
  answer_search(json_answer(many_results(25)));
  open("/categories/supplies");
  dom().click("nav.pagination button[aria-label=\"Page 2\"]");
  app_->settle();
  // Switching slug while on page 2 starts over: a new heading and title, and a request for page 1.
  app_->go("/categories/glass");
  EXPECT_EQ(dom().text("h1.page-title"), "Category: glass");
  EXPECT_EQ(dom().title(), "glass");
  EXPECT_EQ(search_targets().back(), "/api/v1/search?q=&page=1&per_page=20&category=glass");
  EXPECT_EQ(dom().get("button.page-current").text(), "1");
}

}  // namespace
