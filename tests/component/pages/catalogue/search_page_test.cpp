// The search page against the scriptable marketplace: the query's text, the head, the filters
// and the requests they send, the results in each state, the pager, and a new search from the
// navigation bar.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "frontend/src/pages/catalogue/search_text.hpp"
#include "tests/component/pages/catalogue/catalogue_fixture.hpp"
#include "tests/component/pages/support/page_head.hpp"

using namespace catalogue_test;
using namespace std::chrono_literals;
using pages_test::scripted_server;
using quilora::pages::catalogue::decode_search_query;
using quilora::pages::catalogue::dollars_to_cents;

namespace {

// The search endpoint; the query string is not part of this path and is read from each request's
// target.
constexpr const char* kSearch = "/api/v1/search";

// Only the first piece whose name is exactly "q" counts, so "q=&q=mug" gives "" and "Q" or "qq"
// give nothing; the value runs to the next "&", keeps later "=" signs, turns "+" into a space and
// is percent-decoded once. Malformed escapes such as "%zz9" or a trailing "%" stay literal, and
// invalid UTF-8 bytes each become U+FFFD.
TEST(DecodeSearchQueryTest, TakesTheFirstQPieceAndDecodesItOnce) {
  const struct {
    const char* query;
    const char* text;
  } cases[] = {
      {"q=red+vase", "red vase"},
      {"sort=new&q=mug", "mug"},
      {"q=&q=mug", ""},
      {"q=a=b", "a=b"},
      {"q=100%", "100%"},
      {"q=%zz9", "%zz9"},
      {"q=5%2", "5%2"},
      {"Q=mug", ""},
      {"qq=mug", ""},
      {"q", ""},
      {"", ""},
      {"q=a%26b", "a&b"},          // the form encoding of "a&b": decoded once, not split
      {"q=C%2B%2B", "C++"},
      {"q=100%2525", "100%25"},    // decoded once only
      {"q=%e2%82%ac+%E2%82%AC", "€ €"},
      {"q=caf%C3%A9&page=2", "café"},
      {"q=%FF%C3", "\uFFFD\uFFFD"},  // invalid UTF-8 replaced
  };
  // Streaming the query string names the failing case.
  for (const auto& c : cases) EXPECT_EQ(decode_search_query(c.query), c.text) << c.query;
}

TEST(DollarsToCentsTest, ReadsDollarsExactlyAndHoldsTheRange) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    const char* text;
    std::optional<std::int64_t> cents;
  } cases[] = {
      {"19.99", 1999},   {"0.29", 29},     {"5", 500},        {"19.999", 1999},
      {"-2.5", -250},    {"1e3", 100000},  {"", std::nullopt}, {"+5", 500},
      {".5", 50},        {"5.", 500},      {"1E2", 10000},    {"2.5e-1", 25},
      {"1e-3", 0},       {"-0.019", -1},   {"0.1", 10},       {"1.005", 100},
      {"0.07", 7},       {"000012.30", 1230},
      {"92233720368547758.07", kMax},      {"92233720368547758.08", kMax},
      {"-92233720368547758.08", kMin},     {"1e30", kMax},   {"-1e30", kMin},
      {"1e999999999999999999", kMax},      {"1e-999999999999", 0},
      {"abc", std::nullopt}, {"1.2.3", std::nullopt}, {"e5", std::nullopt},
      {".", std::nullopt},   {"-", std::nullopt},     {" 5", std::nullopt},
      {"5 ", std::nullopt},  {"1e", std::nullopt},    {"inf", std::nullopt},
      {"NaN", std::nullopt}, {"0x10", std::nullopt},  {"1,5", std::nullopt},
  };
  // Streaming the text names the failing case.
  for (const auto& c : cases) EXPECT_EQ(dollars_to_cents(c.text), c.cents) << c.text;
}

class SearchPageTest : public CatalogueTest {
 protected:
  // Scripts the answer for every following search request, whatever its query string.
  void answer_search(const CannedResponse& response) { scripted_server().on("GET", kSearch, response); }
  platform::testing::TestDom& dom() { return app_->dom(); }
  // Targets come back in request order, so the last entry is the newest search.
  std::vector<std::string> search_targets() {
    std::vector<std::string> targets;
    for (const auto& request : requests_to(kSearch)) targets.push_back(request.target);
    return targets;
  }
  std::string last_search() {
    const auto targets = search_targets();
    // An empty string when nothing was sent, so a comparison fails instead of indexing an empty
    // vector.
    return targets.empty() ? std::string() : targets.back();
  }
};

// With no q the page browses: heading and head switch to the browsing texts and the request still
// sends an empty q, page 1 and 20 per page, with no Authorization header since nobody is signed
// in.
TEST_F(SearchPageTest, AnEmptyQueryBrowsesWithTheBrowsingTexts) {
  answer_search(json_answer(results({search_item("l1", "Blue Vase", 1999, "USD")})));
  open("/search");
  EXPECT_EQ(dom().text("h1.page-title"), "Browse Listings");
  EXPECT_EQ(dom().title(), "Browse Listings - Quilora");
  EXPECT_EQ(dom().meta("description"), "Browse handmade art and crafts on Quilora.");
  EXPECT_EQ(dom().meta("og:title"), "Browse Listings - Quilora");
  EXPECT_EQ(dom().link_href("canonical"), "/search");
  const auto requests = requests_to(kSearch);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/api/v1/search?q=&page=1&per_page=20");
  EXPECT_FALSE(requests[0].has_header("Authorization"));
}

// The heading shows the decoded text. The canonical link keeps the space as typed, while the API
// request encodes it as %20 rather than "+".
TEST_F(SearchPageTest, ShowsTheSearchTextInHeadingAndHead) {
  answer_search(json_answer(results({})));
  sign_in_on_disk();
  open("/search?q=red+vase&page=2");
  EXPECT_EQ(dom().text("h1.page-title"), "Results for: red vase");
  const std::vector<pages_test::HeadAttrs> expected = {
      {{"rel", "stylesheet"}, {"href", "/style.css"}},
      {{"name", "description"}, {"content", "Search results for \"red vase\" on Quilora."}},
      {{"property", "og:title"}, {"content", "Search: red vase - Quilora"}},
      {{"property", "og:type"}, {"content", "website"}},
      {{"name", "twitter:card"}, {"content", "summary"}},
      {{"rel", "canonical"}, {"href", "/search?q=red vase"}},
  };
  EXPECT_EQ(dom().title(), "Search: red vase - Quilora");
  ASSERT_NO_FATAL_FAILURE(pages_test::expect_head(dom(), expected));
  // The route's page parameter is not the page's: it starts at 1. Signed in, still no token.
  const auto requests = requests_to(kSearch);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/api/v1/search?q=red%20vase&page=1&per_page=20");
  EXPECT_FALSE(requests[0].has_header("Authorization"));
}

// Symbols are encoded again on the way out, so the server gets the same text the user typed; each
// open adds a request, and last_search reads the newest.
TEST_F(SearchPageTest, TypedSymbolsAreSearchedAsTyped) {
  answer_search(json_answer(results({})));
  open("/search?q=a%26b");
  EXPECT_EQ(dom().text("h1.page-title"), "Results for: a&b");
  EXPECT_EQ(last_search(), "/api/v1/search?q=a%26b&page=1&per_page=20");
  open("/search?q=C%2B%2B");
  EXPECT_EQ(dom().text("h1.page-title"), "Results for: C++");
  EXPECT_EQ(last_search(), "/api/v1/search?q=C%2B%2B&page=1&per_page=20");
}

// The sidebar has nine categories in a fixed order, two unlabelled number inputs named only by
// aria-label, and an Apply button.
TEST_F(SearchPageTest, TheSidebarOffersNineCategoriesAPriceRangeAndApply) {
  answer_search(json_answer(results({})));
  open("/search?q=vase");
  const auto aside = dom().get("aside.search-filters");
  EXPECT_EQ(aside.attr("role"), "search");
  EXPECT_EQ(aside.attr("aria-label"), "Search filters");
  EXPECT_EQ(dom().texts("aside .filter-title"), (std::vector<std::string>{"Category", "Price Range"}));
  EXPECT_EQ(dom().texts(".filter-options > label.filter-checkbox > span"),
            (std::vector<std::string>{"Art", "Jewelry", "Ceramics", "Fiber & Textiles", "Home Decor",
                                      "Woodworking", "Glass Art", "Candles & Soap", "Supplies"}));
  EXPECT_EQ(dom().get("label.filter-checkbox").html(),
            "<label class=\"filter-checkbox\"><input type=\"checkbox\" aria-label=\"Art\"></input>"
            "<span>Art</span></label>");
  EXPECT_EQ(dom().get(".price-inputs").html(),
            "<div class=\"price-inputs\"><input class=\"input-sm\" type=\"number\" placeholder=\"Min "
            "$\" aria-label=\"Minimum price\"></input><span>-</span><input class=\"input-sm\" "
            "type=\"number\" placeholder=\"Max $\" aria-label=\"Maximum price\"></input></div>");
  EXPECT_EQ(dom().text("aside > button.btn-primary-sm"), "Apply Filters");
  EXPECT_EQ(dom().get(".search-results").attr("aria-label"), "Search results");
  EXPECT_EQ(dom().get(".search-results").attr("role"), "region");
}

// Each step sends exactly one new search. Parameters always come in the order q, page, per_page,
// category, min_price, max_price, and category values are slugs, not labels (Glass Art sends
// "glass"). Prices go out in cents (19.99 sends 1999), and an emptied or unparsable price drops
// its parameter. Clicking the chosen category clears it, and Apply with nothing changed still
// searches again.
TEST_F(SearchPageTest, EveryFilterChangeSearchesAgainWithItsValues) {
  answer_search(json_answer(results({})));
  open("/search?q=vase");
  const struct {
    const char* action;
    const char* selector;
    const char* text;  // for inputs
    const char* target;
  } steps[] = {
      {"click", "input[aria-label=\"Ceramics\"]", "", "/api/v1/search?q=vase&page=1&per_page=20&category=ceramics"},
      {"input", "input[aria-label=\"Maximum price\"]", "19.99",
       "/api/v1/search?q=vase&page=1&per_page=20&category=ceramics&max_price=1999"},
      {"input", "input[aria-label=\"Minimum price\"]", "0.29",
       "/api/v1/search?q=vase&page=1&per_page=20&category=ceramics&min_price=29&max_price=1999"},
      {"click", "input[aria-label=\"Glass Art\"]", "",
       "/api/v1/search?q=vase&page=1&per_page=20&category=glass&min_price=29&max_price=1999"},
      {"input", "input[aria-label=\"Maximum price\"]", "",
       "/api/v1/search?q=vase&page=1&per_page=20&category=glass&min_price=29"},
      {"input", "input[aria-label=\"Minimum price\"]", "abc", "/api/v1/search?q=vase&page=1&per_page=20&category=glass"},
      {"click", "input[aria-label=\"Glass Art\"]", "", "/api/v1/search?q=vase&page=1&per_page=20"},
      {"click", "button.btn-primary-sm", "", "/api/v1/search?q=vase&page=1&per_page=20"},
  };
  // Starts at one for the search sent when the page opened.
  std::size_t count = 1;
  for (const auto& step : steps) {
    SCOPED_TRACE(std::string(step.action) + " " + step.selector + " " + step.text);
    if (std::string(step.action) == "click") {
      dom().click(step.selector);
    } else {
      dom().input(step.selector, step.text);
    }
    // Lets the change's search go out before the count is checked.
    app_->settle();
    ++count;
    ASSERT_EQ(requests_to(kSearch).size(), count);
    EXPECT_EQ(last_search(), step.target);
  }
}

// Categories behave as a single choice: checking one unchecks the rest, Candles & Soap sends the
// slug "body", and clicking the chosen box again leaves none checked.
TEST_F(SearchPageTest, TheCheckMarkFollowsTheChosenCategoryAlone) {
  answer_search(json_answer(results({})));
  open("/search");
  auto checked = [&] {
    std::vector<std::string> on;
    for (const auto& box : dom().query_all(".filter-checkbox > input")) {
      if (box.checked()) on.push_back(*box.attr("aria-label"));
    }
    return on;
  };
  dom().click("input[aria-label=\"Jewelry\"]");
  app_->settle();
  EXPECT_EQ(checked(), std::vector<std::string>{"Jewelry"});
  dom().click("input[aria-label=\"Candles & Soap\"]");
  app_->settle();
  EXPECT_EQ(checked(), std::vector<std::string>{"Candles & Soap"});
  EXPECT_TRUE(last_search().ends_with("&category=body"));
  dom().click("input[aria-label=\"Candles & Soap\"]");
  app_->settle();
  EXPECT_EQ(checked(), std::vector<std::string>{});
}

// A result with picture data gets an img with the title as alt, one without gets the placeholder;
// two results show neither the empty state nor a pager.
TEST_F(SearchPageTest, ResultsShowPicturesOrThePlaceholder) {
  answer_search(json_answer(results({search_item("l1", "Blue Vase", 1999, "USD", "data:image/png;base64,AAAA"),
                                     search_item("l2", "Ring", 1999, "EUR")})));
  open("/search?q=x");
  const auto cards = dom().query_all(".search-results > .listing-grid > a.listing-card");
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].html(),
            "<a class=\"listing-card\" href=\"/listings/l1\"><img class=\"listing-image\" "
            "src=\"data:image/png;base64,AAAA\" alt=\"Blue Vase\"></img><div class=\"listing-info\"><div "
            "class=\"listing-title\">Blue Vase</div><div class=\"listing-price\">$19.99</div></div></a>");
  EXPECT_EQ(cards[1].html(),
            "<a class=\"listing-card\" href=\"/listings/l2\"><div class=\"listing-image-placeholder\" "
            "aria-hidden=\"true\">📷</div><div class=\"listing-info\"><div "
            "class=\"listing-title\">Ring</div><div class=\"listing-price\">1999 EUR</div></div></a>");
  EXPECT_FALSE(dom().exists(".empty-state"));
  EXPECT_FALSE(dom().exists("nav.pagination"));
}

// An empty list, a 500, and a 200 body of the wrong shape all end the same way: the empty-state
// card plus eight placeholder cards priced 15 + 12 × i dollars, so i = 7 gives $99.00.
TEST_F(SearchPageTest, NothingToShowGivesTheEmptyCardAndEightPlaceholders) {
  const CannedResponse answers[] = {
      json_answer(results({})),
      CannedResponse::json(500, "{\"error\":\"down\"}"),
      CannedResponse::json(200, "{\"results\":[]}"),  // not SearchResults
  };
  for (const CannedResponse& answer : answers) {
    // Reset so each case counts only its own search request.
    scripted_server().reset();
    answer_search(answer);
    open("/search?q=nothing");
    EXPECT_EQ(dom().get(".search-results > .empty-state").html(),
              "<div class=\"empty-state\"><div class=\"empty-icon\" aria-hidden=\"true\">🔍</div><h3 "
              "class=\"empty-title\">No results found</h3><p class=\"empty-desc\">Try adjusting "
              "your search or filters.</p></div>");
    const auto cards = dom().query_all(".search-results > .listing-grid > a.listing-card");
    ASSERT_EQ(cards.size(), 8u);
    EXPECT_EQ(cards[0].html(),
              "<a class=\"listing-card\" href=\"/listings/placeholder-0\"><div "
              "class=\"listing-image-placeholder\" aria-hidden=\"true\">📷</div><div "
              "class=\"listing-info\"><div class=\"listing-title\">Handcrafted Item 0</div><div "
              "class=\"listing-price\">$15.00</div></div></a>");
    EXPECT_EQ(dom().texts(".listing-price"),
              (std::vector<std::string>{"$15.00", "$27.00", "$39.00", "$51.00", "$63.00", "$75.00",
                                        "$87.00", "$99.00"}));
    EXPECT_EQ(cards[7].attr("href"), "/listings/placeholder-7");
    EXPECT_EQ(dom().text("h1.page-title"), "Results for: nothing");
    EXPECT_FALSE(dom().exists("nav.pagination"));
    EXPECT_EQ(requests_to(kSearch).size(), 1u) << "no retry";
  }
}

// Every item in the answer is drawn, and a pager shows past 20 with one button per page of 20, so
// 21 to 40 give 2 and 41 gives 3. The server is reset per case, and the steps after the loop act
// on the 41-item page.
TEST_F(SearchPageTest, MoreThanTwentyResultsInOneAnswerShowAPager) {
  const struct {
    int items;
    std::size_t buttons;  // page buttons between Prev and Next; 0: no pager
  } cases[] = {{20, 0}, {21, 2}, {25, 2}, {40, 2}, {41, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    scripted_server().reset();
    answer_search(json_answer(many_results(c.items)));
    open("/search?q=bead");
    EXPECT_EQ(dom().count(".listing-grid > a.listing-card"), static_cast<std::size_t>(c.items));
    EXPECT_EQ(dom().count("nav.pagination button[aria-label^=\"Page \"]"), c.buttons);
  }
  // 41 items: choose page 2.
  dom().click("nav.pagination button[aria-label=\"Page 2\"]");
  app_->settle();
  EXPECT_EQ(last_search(), "/api/v1/search?q=bead&page=2&per_page=20");
  EXPECT_EQ(dom().get("button.page-current").text(), "2");
  // Apply Filters goes back to page 1, also with nothing changed.
  dom().click("button.btn-primary-sm");
  app_->settle();
  EXPECT_EQ(last_search(), "/api/v1/search?q=bead&page=1&per_page=20");
}

TEST_F(SearchPageTest, TheWindowWaitsForTheFirstRunOnly) {
  // The 500 ms delay holds the first run open long enough to see the page before its answer.
  answer_search(json_answer(results({search_item("l1", "Old", 100, "USD")})).with_delay(500ms));
  open_unsettled("/search?q=vase");
  // The page and the navigation bar are not drawn until the first search answers.
  ASSERT_TRUE(pump_until_requests(2));  // the home page's, then the search
  EXPECT_FALSE(dom().exists(".search-page"));
  EXPECT_FALSE(dom().exists("nav.navbar"));
  app_->settle();
  EXPECT_EQ(dom().texts(".listing-title"), std::vector<std::string>{"Old"});

  // A later run keeps the old results on screen until its answer arrives.
  const std::size_t before = scripted_server().request_count();
  // The second run is answered with the same delay, so the old results can be checked while it is
  // pending.
  dom().click("input[aria-label=\"Art\"]");
  ASSERT_TRUE(pump_until_requests(before + 1));
  EXPECT_TRUE(dom().exists("nav.navbar"));
  EXPECT_EQ(dom().texts(".listing-title"), std::vector<std::string>{"Old"});
  app_->settle();
}

// Each answer is scripted just before the request it is meant for. The slow Ceramics answer is
// overtaken by the price change, and after waiting past its 400 ms only the latest results show.
TEST_F(SearchPageTest, AFilterChangeAbandonsTheRunInFlight) {
  answer_search(json_answer(results({search_item("l0", "First", 100, "USD")})));
  open("/search?q=vase");

  // This answer is slow; the next change comes before it does.
  answer_search(json_answer(results({search_item("la", "Abandoned", 100, "USD")})).with_delay(400ms));
  std::size_t before = scripted_server().request_count();
  dom().click("input[aria-label=\"Ceramics\"]");
  ASSERT_TRUE(pump_until_requests(before + 1));

  answer_search(json_answer(results({search_item("lb", "Latest", 100, "USD")})));
  before = scripted_server().request_count();
  dom().input("input[aria-label=\"Maximum price\"]", "19.99");
  ASSERT_TRUE(pump_until_requests(before + 1));
  app_->settle();
  platform::async::run_for(700ms);  // well past the slow answer's time
  app_->settle();
  EXPECT_EQ(dom().texts(".listing-title"), std::vector<std::string>{"Latest"});
  EXPECT_EQ(last_search(), "/api/v1/search?q=vase&page=1&per_page=20&category=ceramics&max_price=1999");
}

TEST_F(SearchPageTest, ASearchFromTheNavigationBarStartsANewSearchKeepingTheFilters) {
  // Twenty-five results give a second page to move to before the new search.
  answer_search(json_answer(many_results(25)));
  open("/search?q=vase");
  dom().click("input[aria-label=\"Ceramics\"]");
  dom().input("input[aria-label=\"Minimum price\"]", "5");
  app_->settle();
  dom().click("nav.pagination button[aria-label=\"Page 2\"]");
  app_->settle();
  // The minimum price "5" is sent as 500 cents.
  ASSERT_EQ(last_search(), "/api/v1/search?q=vase&page=2&per_page=20&category=ceramics&min_price=500");

  // Typing into the navigation bar and submitting its form starts the new search: the path carries
  // the encoded text, page returns to 1, and the category and price filters carry over both in the
  // request and in the sidebar inputs.
  dom().input("nav.navbar input.search-input", "a&b");
  dom().submit("nav.navbar form");
  app_->settle();
  EXPECT_EQ(dom().current_path(), "/search?q=a%26b");
  EXPECT_EQ(dom().text("h1.page-title"), "Results for: a&b");
  EXPECT_EQ(dom().title(), "Search: a&b - Quilora");
  EXPECT_EQ(last_search(), "/api/v1/search?q=a%26b&page=1&per_page=20&category=ceramics&min_price=500");
  EXPECT_TRUE(dom().get("input[aria-label=\"Ceramics\"]").checked());
  EXPECT_EQ(dom().get("input[aria-label=\"Minimum price\"]").value(), "5");
  EXPECT_EQ(dom().get("button.page-current").text(), "1");
}

}  // namespace
