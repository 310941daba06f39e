// The shop page and its listing grid against the scriptable marketplace.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/component/pages/purchase/purchase_fixture.hpp"

using nlohmann::json;
using purchase_test::Attrs;
using quilora::mock::CannedResponse;

namespace {

// Builds the shop record the server answers with. Name, slug, description default and owner are
// fixed, so the tests vary only the id, the rating, the listing count and, where given, the
// description.
json shop_record(const std::string& id, double rating, long long listings,
                 const std::string& description = "Stoneware from Portland.") {
  return {{"id", id},           {"name", "Mira's Clay Studio"}, {"slug", "miras-clay-studio"},
          {"description", description}, {"owner_id", "usr-003"}, {"average_rating", rating},
          {"active_listings", listings}};
}

// Builds one listing with its slug equal to its id and a price in minor units plus a currency
// code. The first test shows how these render: 3200 USD becomes "$32.00", while 1999 EUR stays
// "1999 EUR".
json shop_listing(const std::string& id, const std::string& title, long long amount,
                  const std::string& currency) {
  return {{"id", id},
          {"title", title},
          {"slug", id},
          {"price", {{"amount", amount}, {"currency", currency}}},
          {"primary_image", "https://img.example/" + id + ".png"}};
}

// Scripts the two GET endpoints the shop page calls on the fixture's server. Each helper registers
// a canned answer for one path.
class ShopPageTest : public purchase_test::ScriptedPage {
 protected:
  // path_id is whatever segment the page will request. In the first test that is the slug;
  // elsewhere it is the record id.
  void answer_shop(const std::string& path_id, CannedResponse response) {
    server().on("GET", "/api/v1/shops/" + path_id, std::move(response));
  }
  // Keyed by the shop id that the page takes from the shop record, not by the route's segment.
  void answer_listings(const std::string& shop_id, CannedResponse response) {
    server().on("GET", "/api/v1/shops/" + shop_id + "/listings", std::move(response));
  }
};

TEST_F(ShopPageTest, ShowsTheShopUnderTheRecordsOwnIdWithItsHeadAndListings) {
  // The route names the shop by slug; the server answers the record "shop-001".
  answer_shop("miras-clay-studio", CannedResponse::json(200, shop_record("shop-001", 4.0, 12).dump()));
  // The listings are registered only under the record's id "shop-001", never under the slug. A
  // filled grid therefore shows that the second request used the id from the first answer.
  answer_listings("shop-001",
                  CannedResponse::json(200, json::array({shop_listing("lst-1", "Mug", 3200, "USD"),
                                                         shop_listing("lst-2", "Board", 1999, "EUR")})
                                                .dump()));
  open("/shops/miras-clay-studio", false);

  // The title ends in " - Quilora", while og:title and twitter:title add " Shop".
  EXPECT_EQ(dom().title(), "Mira's Clay Studio - Quilora");
  // Seven head nodes in this order. There is no twitter:description, and the canonical link uses
  // the record id rather than the slug in the route.
  EXPECT_EQ(page_head(), (std::vector<Attrs>{
                             {{"name", "description"}, {"content", "Stoneware from Portland."}},
                             {{"property", "og:title"}, {"content", "Mira's Clay Studio - Quilora Shop"}},
                             {{"property", "og:description"}, {"content", "Stoneware from Portland."}},
                             {{"property", "og:type"}, {"content", "website"}},
                             {{"name", "twitter:card"}, {"content", "summary"}},
                             {{"name", "twitter:title"}, {"content", "Mira's Clay Studio - Quilora Shop"}},
                             {{"rel", "canonical"}, {"href", "/shops/shop-001"}},
                         }));

  // The shop page is the only child of main.
  EXPECT_EQ(dom().get("main").children().size(), 1u);
  // A rating of 4.0 prints as "4". The aria-label repeats the rating and the listing count in
  // words.
  EXPECT_EQ(dom().get("main > .shop-page > .shop-header").html(),
            "<div class=\"shop-header\"><div class=\"shop-header-inner\">"
            "<div class=\"shop-avatar\" aria-hidden=\"true\"></div>"
            "<div class=\"shop-info\"><h1 class=\"shop-name\">Mira's Clay Studio</h1>"
            "<p class=\"shop-location\">Stoneware from Portland.</p>"
            "<div class=\"shop-stats\"><span aria-label=\"Rating: 4 out of 5 stars, 12 listings\">"
            "★ 4 (12 listings)</span></div></div>"
            "<button class=\"btn-primary-lg\">Contact Shop</button></div></div>");
  EXPECT_EQ(dom().text(".shop-page > h2.section-heading"), "Shop Listings");
  // The USD amount 3200 is shown as dollars with two decimals ("$32.00"), while the EUR amount is
  // printed raw with its code. Each card shows a camera placeholder instead of primary_image.
  EXPECT_EQ(dom().get(".shop-page > .listing-grid").html(),
            "<div class=\"listing-grid\">"
            "<a class=\"listing-card\" href=\"/listings/lst-1\">"
            "<div class=\"listing-image-placeholder\" aria-hidden=\"true\">📷</div>"
            "<div class=\"listing-info\"><div class=\"listing-title\">Mug</div>"
            "<div class=\"listing-price\">$32.00</div></div></a>"
            "<a class=\"listing-card\" href=\"/listings/lst-2\">"
            "<div class=\"listing-image-placeholder\" aria-hidden=\"true\">📷</div>"
            "<div class=\"listing-info\"><div class=\"listing-title\">Board</div>"
            "<div class=\"listing-price\">1999 EUR</div></div></a></div>");

  // The shop first, then its listings by the record's id; neither carries a token.
  std::vector<std::string> targets;
  // Only requests to the shops API are collected; anything else the frame fetches is ignored.
  for (const auto& request : server().requests()) {
    if (request.path().starts_with("/api/v1/shops")) {
      targets.push_back(request.target);
      EXPECT_FALSE(request.has_header("authorization"));
    }
  }
  // The shop is fetched before its listings, since the listings path needs the id that comes back
  // with the shop.
  EXPECT_EQ(targets, (std::vector<std::string>{"/api/v1/shops/miras-clay-studio",
                                               "/api/v1/shops/shop-001/listings"}));

  // "Contact Shop" has no action.
  const std::string before = dom().html();
  // The whole document is snapshotted before the click and compared after it, together with the
  // path. Any change to the markup or any navigation would fail the test.
  dom().click(".shop-header button");
  // dom().click does not run the loop itself, so settle lets any work started by the click finish
  // before the comparison.
  app().settle();
  EXPECT_EQ(dom().html(), before);
  EXPECT_EQ(dom().current_path(), "/shops/miras-clay-studio");
}

TEST_F(ShopPageTest, WritesTheRatingInItsShortestFormAndTheCountInDigits) {
  struct Case {
    double rating;
    long long listings;
    const char* text;
    const char* label;
  };
  // 4.0 and 0.0 lose their decimals, while 3.75 and 4.1 keep theirs. "listings" is never made
  // singular. A negative count and a 13-digit count print as plain digits, with no separators or
  // exponent.
  const Case cases[] = {
      {4.0, 12, "★ 4 (12 listings)", "Rating: 4 out of 5 stars, 12 listings"},
      {4.5, 12, "★ 4.5 (12 listings)", "Rating: 4.5 out of 5 stars, 12 listings"},
      {0.0, 1, "★ 0 (1 listings)", "Rating: 0 out of 5 stars, 1 listings"},
      {3.75, -2, "★ 3.75 (-2 listings)", "Rating: 3.75 out of 5 stars, -2 listings"},
      {4.1, 1234567890123, "★ 4.1 (1234567890123 listings)",
       "Rating: 4.1 out of 5 stars, 1234567890123 listings"},
  };
  // The empty listings answer is registered once for all cases; only the shop answer changes per
  // case.
  answer_listings("s1", CannedResponse::json(200, "[]"));
  open("/", false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    answer_shop("s1", CannedResponse::json(200, shop_record("s1", c.rating, c.listings).dump()));
    // Leaving for "/" and coming back mounts the shop page anew, so it fetches the shop answer
    // just registered for this case.
    app().go("/");
    app().go("/shops/s1");
    EXPECT_EQ(dom().text(".shop-stats > span"), c.text);
    EXPECT_EQ(dom().attr(".shop-stats > span", "aria-label"), c.label);
  }
}

TEST_F(ShopPageTest, CutsTheMetaDescriptionsByCharactersAndShowsTheWholeText) {
  // 300 characters, most of them two, three or four bytes long.
  std::string description;
  // One cycle of the five pieces is 2+2+3+4+1 = 12 bytes for 5 characters. The 300-character
  // description is 60 cycles, or 720 bytes.
  const char* pieces[] = {"é", "ß", "—", "🏺", "a"};
  for (int n = 0; n < 300; ++n) description += pieces[n % 5];
  // Rebuilds the first count characters the same way. For example, first(160) is 32 cycles, which
  // is 384 bytes. A cut by bytes would split a multi-byte character and differ from this.
  auto first = [&](int count) {
    std::string cut;
    for (int n = 0; n < count; ++n) cut += pieces[n % 5];
    return cut;
  };
  answer_shop("s1", CannedResponse::json(200, shop_record("s1", 5, 3, description).dump()));
  answer_listings("s1", CannedResponse::json(200, "[]"));
  open("/shops/s1", false);
  // The description meta is cut to 160 characters and og:description to 200, with nothing
  // appended.
  EXPECT_EQ(dom().meta("description"), first(160));
  EXPECT_EQ(dom().meta("og:description"), first(200));
  // The visible text under the shop name keeps all 300 characters.
  EXPECT_EQ(dom().text(".shop-location"), description);

  // Twenty characters are under both limits, so both metas carry the text unchanged.
  answer_shop("s2", CannedResponse::json(200, shop_record("s2", 5, 3, "Twenty characters!!!").dump()));
  answer_listings("s2", CannedResponse::json(200, "[]"));
  app().go("/shops/s2");
  EXPECT_EQ(dom().meta("description"), "Twenty characters!!!");
  EXPECT_EQ(dom().meta("og:description"), "Twenty characters!!!");
}

TEST_F(ShopPageTest, AnotherShopsPathInTheSameRouteLoadsThatShop) {
  answer_shop("s1", CannedResponse::json(200, shop_record("s1", 4.5, 1).dump()));
  answer_listings("s1", CannedResponse::json(
                            200, json::array({shop_listing("a", "First", 100, "USD")}).dump()));
  // The second shop differs from the first only in id, rating and name.
  json second = shop_record("s2", 3.0, 1);
  second["name"] = "Lind Woodworks";
  answer_shop("s2", CannedResponse::json(200, second.dump()));
  answer_listings("s2", CannedResponse::json(
                            200, json::array({shop_listing("b", "Second", 100, "USD")}).dump()));
  open("/shops/s1", false);
  // ASSERT stops the test here if the first shop never rendered, since the switch below would then
  // prove nothing.
  ASSERT_EQ(dom().text("h1.shop-name"), "Mira's Clay Studio");
  // The path changes only in its shop segment, so the same route stays matched. The page still has
  // to load the new shop and its listings.
  app().go("/shops/s2");
  EXPECT_EQ(dom().text("h1.shop-name"), "Lind Woodworks");
  EXPECT_EQ(dom().title(), "Lind Woodworks - Quilora");
  EXPECT_EQ(dom().link_href("canonical"), "/shops/s2");
  // Only the second shop's listing is shown: the first shop's cards are replaced, not kept
  // alongside.
  EXPECT_EQ(dom().texts(".listing-title"), std::vector<std::string>{"Second"});
}

TEST_F(ShopPageTest, AShopThatCannotBeLoadedIsNotFoundAndNotIndexed) {
  // The three cases are an error status, a connection closed before any answer, and a 200 whose
  // body has only an id.
  const std::pair<const char*, CannedResponse> failures[] = {
      {"404", CannedResponse::json(404, R"({"error":"shop not found"})")},
      {"no answer", CannedResponse::close_early()},
      {"not a shop", CannedResponse::json(200, R"({"id":"s1"})")},
  };
  open("/", false);
  for (const auto& [name, response] : failures) {
    SCOPED_TRACE(name);
    answer_shop("s1", response);
    app().go("/");
    app().go("/shops/s1");
    EXPECT_EQ(dom().title(), "Shop Not Found - Quilora");
    // The head holds only the robots node, with none of the tags a found shop gets.
    EXPECT_EQ(page_head(), (std::vector<Attrs>{{{"name", "robots"}, {"content", "noindex, follow"}}}));
    EXPECT_EQ(dom().get("main").html(),
              "<main role=\"main\"><div class=\"shop-page\"><p class=\"text-muted\">Shop not found or "
              "unavailable.</p></div></main>");
  }
  // Across all three failures the listings are never requested.
  EXPECT_TRUE(requests_to("/api/v1/shops/s1/listings").empty());
}

TEST_F(ShopPageTest, AnEmptyIdIsNotFoundWithoutAskingForTheShopCollection) {
  // A valid shop is registered at "/api/v1/shops/". Had the page requested the shop collection
  // with the empty id, it would have received a shop.
  answer_shop("", CannedResponse::json(200, shop_record("s1", 4.5, 3).dump()));
  // The doubled slash leaves the shop segment empty.
  open("/shops//", false);
  EXPECT_EQ(dom().title(), "Shop Not Found - Quilora");
  EXPECT_EQ(dom().text(".shop-page > p.text-muted"), "Shop not found or unavailable.");
  // Not one request under the shops API is made.
  for (const auto& request : server().requests()) {
    EXPECT_FALSE(request.path().starts_with("/api/v1/shops")) << request.target;
  }
}

TEST_F(ShopPageTest, AFailedOrEmptyListingLoadShowsSixPricedPlaceholders) {
  const std::pair<const char*, CannedResponse> answers[] = {
      {"empty", CannedResponse::json(200, "[]")},
      {"refused", CannedResponse::json(500, R"({"error":"down"})")},
      {"no answer", CannedResponse::close_early()},
  };
  // The shop itself loads in every case; only the listings answer varies.
  answer_shop("s1", CannedResponse::json(200, shop_record("s1", 4.5, 0).dump()));
  open("/", false);
  for (const auto& [name, response] : answers) {
    SCOPED_TRACE(name);
    answer_listings("s1", response);
    app().go("/");
    app().go("/shops/s1");
    // All three answers, including a successful empty array, give the same six cards.
    const auto cards = dom().query_all(".listing-grid > a.listing-card");
    ASSERT_EQ(cards.size(), 6u);
    // Unlike a real card, the placeholder's image box is empty. Its link and title carry the
    // index.
    EXPECT_EQ(cards[0].html(),
              "<a class=\"listing-card\" href=\"/listings/shop-listing-0\">"
              "<div class=\"listing-image-placeholder\" aria-hidden=\"true\"></div>"
              "<div class=\"listing-info\"><div class=\"listing-title\">Ceramic Piece 0</div>"
              "<div class=\"listing-price\">$45.00</div></div></a>");
    // Placeholder prices rise by $20 from $45, so card 5 shows 45 + 5 × 20 = $145.00.
    EXPECT_EQ(dom().texts(".listing-price"),
              (std::vector<std::string>{"$45.00", "$65.00", "$85.00", "$105.00", "$125.00", "$145.00"}));
    EXPECT_EQ(cards[5].attr("href"), "/listings/shop-listing-5");
    EXPECT_EQ(dom().texts(".listing-image-placeholder"), std::vector<std::string>(6, ""));
  }
}

TEST_F(ShopPageTest, EveryListingGetsACardInTheServersOrder) {
  json listings = json::array();
  std::vector<std::string> titles;
  // The listings are built from 40 down to 1, so the expected titles run "Piece 40" to "Piece 1".
  // A grid that sorted by title or by price (n × 100) would fail.
  for (int n = 40; n > 0; --n) {
    titles.push_back("Piece " + std::to_string(n));
    listings.push_back(shop_listing("l" + std::to_string(n), titles.back(), n * 100, "USD"));
  }
  answer_shop("s1", CannedResponse::json(200, shop_record("s1", 4.5, 40).dump()));
  answer_listings("s1", CannedResponse::json(200, listings.dump()));
  open("/shops/s1", false);
  EXPECT_EQ(dom().texts(".listing-title"), titles);
  // attr reads the first matching card, which is listing l40, the first one the server sent.
  EXPECT_EQ(dom().attr(".listing-card", "href"), "/listings/l40");
  // Although each listing has a primary_image, the grid shows no image elements.
  EXPECT_FALSE(dom().exists(".listing-grid img"));
  EXPECT_FALSE(dom().exists(".listing-shop"));
}

}  // namespace
