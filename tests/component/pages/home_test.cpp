// The home page, its featured listings in each state of their load, and the page dispatch,
// against the scriptable marketplace.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/async/ui_loop.hpp"
#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/page_head.hpp"
#include "tests/component/pages/support/servers.hpp"

using pages_test::DataHome;
using pages_test::PageApp;
using pages_test::scripted_server;
using quilora::mock::CannedResponse;
using platform::testing::NodeRef;

namespace {

// The route the scripted server answers for the featured listings. The test at 292 expects the
// page's request target to add "?page=1&per_page=8" to this path.
constexpr const char* kListingsPath = "/api/v1/listings";

// Builds one listing as compact JSON text, with shop_id set to "shop-" plus the id and slug equal
// to the id. For "l1" the card shows the shop "shop-l1" and links to "/listings/l1". With USD, an
// amount of 1999 is expected to show as "$19.99".
std::string listing(const std::string& id, const std::string& title, long amount,
                    const std::string& currency) {
  return nlohmann::json{{"id", id},
                        {"shop_id", "shop-" + id},
                        {"title", title},
                        {"slug", id},
                        {"price", {{"amount", amount}, {"currency", currency}}},
                        {"description", "d"},
                        {"quantity", 1}}
      .dump();
}

// Wraps the items in a one-page envelope whose total is the item count, while per_page stays 8
// whatever the count.
std::string page_of(const std::vector<std::string>& items) {
  std::string data;
  // Puts a comma before every item but the first. Two items give "[a,b]"; none gives "[]" and a
  // total of 0.
  for (const auto& item : items) data += (data.empty() ? "" : ",") + item;
  return "{\"data\":[" + data + "],\"page\":1,\"per_page\":8,\"total\":" +
         std::to_string(items.size()) + ",\"total_pages\":1}";
}

// Each test answers the listings route before it builds its own PageApp, so the page's first load
// gets that answer.
class HomePageTest : public ::testing::Test {
 protected:
  // Clears the scripted server's routes and recorded requests, so each test's request counts start
  // at zero.
  void SetUp() override { scripted_server().reset(); }
  void answer_listings(CannedResponse response) {
    scripted_server().on("GET", kListingsPath, std::move(response));
  }
  DataHome home_;
};

// An empty page of listings is enough here, because only the head and the structured data are
// checked.
TEST_F(HomePageTest, DeclaresTheMarketplaceHeadAndStructuredData) {
  answer_listings(CannedResponse::json(200, page_of({})));
  PageApp app;
  const auto& dom = app.dom();
  EXPECT_EQ(dom.title(), "Quilora - Handmade Art & Crafts Marketplace");

  const std::vector<pages_test::HeadAttrs> expected = {
      {{"rel", "stylesheet"}, {"href", "/style.css"}},  // the frame's
      {{"name", "description"},
       {"content", "Discover unique handmade art, jewelry, ceramics, and crafts from independent "
                   "artisans worldwide on Quilora."}},
      {{"property", "og:title"}, {"content", "Quilora - Handmade Art & Crafts Marketplace"}},
      {{"property", "og:description"},
       {"content", "Discover unique handmade art and crafts from independent artisans worldwide."}},
      {{"property", "og:type"}, {"content", "website"}},
      {{"property", "og:url"}, {"content", "/"}},
      {{"property", "og:image"}, {"content", "/og-image.png"}},
      {{"name", "twitter:card"}, {"content", "summary_large_image"}},
      {{"name", "twitter:title"}, {"content", "Quilora - Handmade Art & Crafts Marketplace"}},
      {{"name", "twitter:description"},
       {"content", "Discover unique handmade art and crafts from independent artisans worldwide."}},
      {{"rel", "canonical"}, {"href", "/"}},
  };
  // Stops this test if a fatal assertion failed inside expect_head, since a plain call would not
  // end the test.
  ASSERT_NO_FATAL_FAILURE(pages_test::expect_head(dom, expected));

  // The JSON-LD script sits inside main, not in the head.
  const std::string ld = dom.get("main script[type=\"application/ld+json\"]").text();
  const auto parsed = nlohmann::ordered_json::parse(ld);
  // ordered_json keeps the key order and dumps with no indentation, so this equality holds only if
  // the script text is already compact and tokens sit with no space between them.
  EXPECT_EQ(parsed.dump(), ld) << "one line, no white space between tokens";
  std::vector<std::string> keys;
  // Collects the keys in document order, so the check below also fixes the order of the keys.
  for (const auto& [k, v] : parsed.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"@context", "@type", "name", "description", "url",
                                            "sameAs"}));
  EXPECT_EQ(parsed["@context"], "https://schema.org");
  EXPECT_EQ(parsed["@type"], "Marketplace");
  EXPECT_EQ(parsed["name"], "Quilora");
  EXPECT_EQ(parsed["description"],
            "Handmade art and crafts marketplace connecting independent artisans with buyers "
            "worldwide.");
  // Only the scheme of the url is pinned.
  EXPECT_TRUE(parsed["url"].get<std::string>().starts_with("https://"));
  EXPECT_EQ(parsed["sameAs"], nlohmann::json::array());
}

TEST_F(HomePageTest, StacksItsFixedSectionsAroundTheFeaturedListings) {
  answer_listings(CannedResponse::json(200, page_of({})));
  PageApp app;
  const auto& dom = app.dom();

  std::vector<std::string> body;
  // Turns each child of main into "tag.class", with an empty class for a child that has none. The
  // leading JSON-LD script therefore reads "script.".
  for (const NodeRef& child : dom.get("main").children()) {
    body.push_back(child.tag() + "." + child.attr("class").value_or(""));
  }
  EXPECT_EQ(body, (std::vector<std::string>{"script.", "section.hero", "section.section",
                                            "section.section", "section.why-section",
                                            "section.dl-cta"}));

  // html() is compared as exact markup, so any change of attribute order or whitespace fails this
  // check.
  EXPECT_EQ(dom.get(".hero").html(),
            "<section class=\"hero\"><div class=\"hero-content\">"
            "<h1 class=\"hero-title\">Handmade with <span class=\"text-accent\">heart</span>, "
            "crafted by <span class=\"text-primary\">hand</span></h1>"
            "<p class=\"hero-subtitle\">Discover unique art and crafts from independent makers "
            "around the world. Every piece tells a story.</p>"
            "<div class=\"hero-actions\">"
            "<a class=\"btn-primary-lg\" href=\"/search\">Explore Collections</a>"
            "<a class=\"btn-outline-lg\" href=\"/register\">Start Selling</a></div></div></section>");

  EXPECT_EQ(dom.text("main > section.section > h2.section-heading"), "Shop by Category");
  const auto categories = dom.query_all(".category-grid > a.category-card");
  // The grid must hold exactly ten categories before it is indexed, up to index 8, below.
  ASSERT_EQ(categories.size(), 10u);
  EXPECT_EQ(categories[0].html(),
            "<a class=\"category-card\" href=\"/categories/art\">"
            "<div class=\"category-icon\">🎨</div>"
            "<div class=\"category-name\">Art & Painting</div></a>");
  EXPECT_EQ(dom.texts(".category-name"),
            (std::vector<std::string>{"Art & Painting", "Jewelry", "Ceramics", "Fiber & Textiles",
                                      "Home Decor", "Woodworking", "Glass Art", "Paper Crafts",
                                      "Candles & Soap", "Supplies & Kits"}));
  EXPECT_EQ(dom.texts(".category-icon"),
            (std::vector<std::string>{"🎨", "💍", "🏺", "🧶", "🖼", "🪵", "🔮", "📜", "🕯", "🧰"}));
  // The slug differs from the label here: "Candles & Soap" links to "body".
  EXPECT_EQ(categories[8].attr("href"), "/categories/body");  // Candles & Soap
  EXPECT_EQ(categories[3].attr("href"), "/categories/fiber");

  EXPECT_EQ(dom.text(".why-inner > h2.section-heading"), "Why Quilora?");
  const auto features = dom.query_all(".features-grid > .feature-card");
  // Exactly four feature cards, so indexing [2] below stays in range.
  ASSERT_EQ(features.size(), 4u);
  EXPECT_EQ(features[2].html(),
            "<div class=\"feature-card\"><div class=\"feature-icon\" aria-hidden=\"true\">🔒</div>"
            "<h3 class=\"feature-title\">Secure Payments</h3>"
            "<p class=\"feature-desc\">Bitcoin, Lightning, crypto, bank transfer - you choose how "
            "to pay.</p></div>");
  EXPECT_EQ(dom.texts(".feature-title"),
            (std::vector<std::string>{"Direct from Maker", "Unique & Original", "Secure Payments",
                                      "Global Community"}));

  EXPECT_EQ(dom.get(".dl-cta").html(),
            "<section class=\"dl-cta\"><div class=\"dl-cta-inner\"><div>"
            "<h2 class=\"dl-cta-title\">Take Quilora with you</h2>"
            "<p class=\"dl-cta-text\">Native apps for Windows, macOS, and Linux — the same "
            "marketplace, open in one click.</p></div>"
            "<div class=\"dl-cta-actions\"><a class=\"btn-primary-lg\" href=\"/downloads\">Get the "
            "App</a></div></div></section>");
}

// The featured section is the fourth child of the page body.
NodeRef featured(PageApp& app) { return app.dom().get("main").children()[3]; }

// Ten listings, more than the per_page of 8 in the request, to show that the page renders every
// item it receives.
TEST_F(HomePageTest, FeaturedListingsShowEveryListingOfTheAnswerAsACard) {
  std::vector<std::string> items = {listing("l1", "Blue Vase", 1999, "USD"),
                                    listing("l2", "Silver Ring", 1999, "EUR")};
  // Adds l3 to l10, each priced 500 USD.
  for (int i = 3; i <= 10; ++i) items.push_back(listing("l" + std::to_string(i), "Item", 500, "USD"));
  answer_listings(CannedResponse::json(200, page_of(items)));
  PageApp app;

  // Exactly one request is made at startup, with the page and size in the query and no
  // Authorization header.
  auto requests = scripted_server().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].target, "/api/v1/listings?page=1&per_page=8");
  EXPECT_FALSE(requests[0].has_header("Authorization"));

  const NodeRef section = featured(app);
  // The first child of the featured section is its header with the "View All" link.
  EXPECT_EQ(section.children()[0].html(),
            "<div class=\"section-header\"><h2 class=\"section-heading\">Featured Listings</h2>"
            "<a class=\"view-all-link\" href=\"/search\">View All →</a></div>");
  const auto cards = app.dom().query_all(".listing-grid > a.listing-card");
  ASSERT_EQ(cards.size(), 10u);  // more than eight: all of them
  // The first card shows the USD price 1999 as "$19.99", under the shop name and the title.
  EXPECT_EQ(cards[0].html(),
            "<a class=\"listing-card\" href=\"/listings/l1\">"
            "<div class=\"listing-image-placeholder\" aria-hidden=\"true\">📷</div>"
            "<div class=\"listing-info\"><div class=\"listing-shop\">shop-l1</div>"
            "<div class=\"listing-title\">Blue Vase</div>"
            "<div class=\"listing-price\">$19.99</div></div></a>");
  // A non-USD price is shown as the raw amount followed by the currency code.
  EXPECT_EQ(app.dom().text("a[href=\"/listings/l2\"] .listing-price"), "1999 EUR");
  EXPECT_FALSE(app.dom().exists(".empty-msg"));
}

// An empty data array counts as a successful load, not a failure, so no placeholders appear.
TEST_F(HomePageTest, FeaturedListingsSayWhenTheServerHasNone) {
  answer_listings(CannedResponse::json(200, page_of({})));
  PageApp app;
  // With no listings, the section holds only its header and the empty message.
  EXPECT_EQ(featured(app).children().size(), 2u);
  EXPECT_EQ(app.dom().get(".empty-msg").html(),
            "<p class=\"empty-msg\">No listings yet. Be the first to list!</p>");
  EXPECT_FALSE(app.dom().exists(".listing-grid"));
}

// Four kinds of failure: an error status, a 200 body that lacks the pagination fields, a body that
// is not JSON, and a connection closed before an answer.
TEST_F(HomePageTest, AFailedLoadShowsEightPlaceholderCards) {
  const CannedResponse failures[] = {
      CannedResponse::json(500, "{\"error\":\"down\"}"),
      CannedResponse::json(200, "{\"data\":[]}"),  // not a PaginatedResponse
      CannedResponse::json(200, "not json"),
      CannedResponse::close_early(),
  };
  for (const CannedResponse& failure : failures) {
    // Resetting on each pass makes request_count below count only this pass's app.
    scripted_server().reset();
    answer_listings(failure);
    PageApp app;
    const auto cards = app.dom().query_all(".listing-grid > a.listing-card");
    ASSERT_EQ(cards.size(), 8u);
    for (int n = 0; n < 8; ++n) {
      // Placeholder n links to "/listings/listing-n", for n from 0 to 7.
      EXPECT_EQ(cards[n].attr("href"), "/listings/listing-" + std::to_string(n));
    }
    EXPECT_EQ(app.dom().texts(".listing-shop"), std::vector<std::string>(8, "Artisan Workshop"));
    EXPECT_EQ(app.dom().texts(".listing-title"),
              (std::vector<std::string>{"Handcrafted Item 0", "Handcrafted Item 1",
                                        "Handcrafted Item 2", "Handcrafted Item 3",
                                        "Handcrafted Item 4", "Handcrafted Item 5",
                                        "Handcrafted Item 6", "Handcrafted Item 7"}));
    // Placeholder prices rise by $15 from $20: n=0 gives $20.00 and n=7 gives 20 + 7×15 = $125.00.
    EXPECT_EQ(app.dom().texts(".listing-price"),
              (std::vector<std::string>{"$20.00", "$35.00", "$50.00", "$65.00", "$80.00",
                                        "$95.00", "$110.00", "$125.00"}));
    EXPECT_EQ(app.dom().texts(".listing-image-placeholder"), std::vector<std::string>(8, "📷"));
    // A failed load is not repeated.
    EXPECT_EQ(scripted_server().request_count(), 1u) << "no retry";
  }
}

TEST_F(HomePageTest, TheWindowStaysEmptyWhileTheFirstLoadIsPending) {
  answer_listings(CannedResponse::json(200, page_of({listing("l1", "Vase", 100, "USD")}))
                      .with_delay(std::chrono::milliseconds(800)));
  // Unsettled returns before the first load finishes, so the test can look at the window while the
  // answer is still held back by the 800 ms delay.
  PageApp app(PageApp::Start::Unsettled);
  // Short pumps: a blocking wait would sleep through to the answer.
  for (int i = 0; i < 2000 && scripted_server().request_count() == 0; ++i) {
    platform::async::run_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(scripted_server().request_count(), 1u);
  // Nothing of the frame either: the whole content waits for the load.
  EXPECT_FALSE(app.dom().exists("nav.navbar"));
  EXPECT_FALSE(app.dom().exists(".hero"));
  EXPECT_FALSE(app.dom().exists("footer"));

  // settle waits past the delayed answer, after which the frame and the page appear together.
  app.settle();
  EXPECT_TRUE(app.dom().exists("nav.navbar"));
  EXPECT_TRUE(app.dom().exists(".hero"));
  EXPECT_EQ(app.dom().count("a.listing-card"), 1u);
  EXPECT_TRUE(app.dom().exists("footer"));
}

// An empty listing answer serves both visits to the home page.
TEST_F(HomePageTest, ReturningHomeLoadsAgain) {
  answer_listings(CannedResponse::json(200, page_of({})));
  PageApp app;
  app.go("/terms");
  EXPECT_FALSE(app.dom().exists(".hero"));
  app.go("/");
  EXPECT_TRUE(app.dom().exists(".hero"));
  // One load at startup and one on the return home; the visit to /terms adds none.
  EXPECT_EQ(scripted_server().request_count(), 2u);
}

}  // namespace
