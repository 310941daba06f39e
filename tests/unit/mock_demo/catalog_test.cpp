// Listings, search, shops and the exact JSON shape of every record the client reads.

#include <algorithm>
#include <vector>

#include "tests/unit/mock_demo/demo_fixture.hpp"

namespace quilora::mock::testing {
namespace {

using nlohmann::json;
using Keys = std::set<std::string>;

// Collects each element's "id" in array order, so comparing the result with an expected vector
// also checks the order; converting an id that is not a JSON string throws.
std::vector<std::string> ids_of(const json& items) {
  std::vector<std::string> ids;
  for (const json& item : items) ids.push_back(item["id"]);
  return ids;
}

// Walks every page of the listing feed five at a time and checks that the pages together account
// for the reported total, then probes out-of-range and malformed paging parameters.
TEST_F(DemoMarketTest, ListingsPaginateConsistently) {
  Answer first = get("/api/v1/listings?page=1&per_page=5");
  ASSERT_EQ(first.status, 200);
  const std::uint64_t total = first.body["total"];
  EXPECT_GE(total, 12u);
  // total_pages must be the ceiling of total / 5: with 12 listings, (12 + 4) / 5 = 3 pages, the
  // last holding 2.
  EXPECT_EQ(first.body["total_pages"], (total + 4) / 5);

  std::vector<std::string> seen;
  // The bound is read from the first answer, so every page from 1 to total_pages is fetched once,
  // including a short final page.
  for (std::uint64_t page = 1; page <= first.body["total_pages"].get<std::uint64_t>(); ++page) {
    Answer answer = get("/api/v1/listings?page=" + std::to_string(page) + "&per_page=5");
    ASSERT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body["page"], page);
    EXPECT_EQ(answer.body["per_page"], 5);
    for (const auto& id : ids_of(answer.body["data"])) seen.push_back(id);
  }
  // Only the count is compared, so the pages must together hold exactly total entries; a short or
  // overfull page would change the sum.
  EXPECT_EQ(seen.size(), total);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "lst-018"), 0) << "sold-out listings are not listed";

  // A page past the end is still answered with an empty data array, not an error.
  EXPECT_EQ(get("/api/v1/listings?page=99&per_page=5").body["data"], json::array());
  // An oversized per_page is clamped to 100 rather than refused.
  EXPECT_EQ(get("/api/v1/listings?per_page=1000").body["per_page"], 100);
  // Zero, negative, non-numeric and fractional values for either parameter must all be refused
  // with 400 and an error field.
  for (const char* bad : {"page=0", "page=-1", "page=two", "per_page=0", "page=1.5"}) {
    Answer answer = get(std::string("/api/v1/listings?") + bad);
    EXPECT_EQ(answer.status, 400) << bad;
    EXPECT_TRUE(answer.body.contains("error")) << bad;
  }
}

// Each case pairs a query string with the exact ids expected, in order; an empty id list means no
// results, except for the empty category, which the loop handles separately.
TEST_F(DemoMarketTest, SearchHonoursTextCategoryPriceAndPages) {
  const struct {
    const char* query;
    std::vector<std::string> ids;
  } cases[] = {
      {"q=MUG", {"lst-001"}},
      {"q=runny%20GLAZE", {"lst-002"}},                      // every word, in title or description
      {"q=walnut&category=woodworking", {"lst-004"}},
      {"q=&category=glass", {"lst-008", "lst-009"}},
      {"q=&category=cat-007", {"lst-008", "lst-009"}},       // by id as well as by slug
      {"q=&category=", {}},                                  // an empty filter is no filter: checked below
      {"q=&category=no-such-category", {}},
      {"q=&category=ceramics&min_price=5000", {"lst-002", "lst-003"}},
      {"q=&category=ceramics&max_price=5000", {"lst-001"}},
      {"q=&category=ceramics&min_price=4000&max_price=9000", {"lst-002"}},
      {"q=zzzz-nothing", {}},
  };
  for (const auto& c : cases) {
    Answer answer = get(std::string("/api/v1/search?") + c.query);
    ASSERT_EQ(answer.status, 200) << c.query;
    // The empty-category case has no fixed id list, so it is compared with the plain q= search and
    // must fill 20 results.
    if (std::string(c.query) == "q=&category=") {
      EXPECT_EQ(answer.body["results"], get("/api/v1/search?q=").body["results"]);
      EXPECT_EQ(answer.body["results"].size(), 20u);
      continue;
    }
    EXPECT_EQ(ids_of(answer.body["results"]), c.ids) << c.query;
  }

  // Prices in other currencies are compared in US cents: 4800 JPY is about 32 dollars.
  EXPECT_EQ(ids_of(get("/api/v1/search?q=pendant&max_price=3300").body["results"]),
            std::vector<std::string>{"lst-007"});
  // A limit of 3000 cents excludes the same pendant, so its converted price lies above 3000 and at
  // most 3300.
  EXPECT_EQ(get("/api/v1/search?q=pendant&max_price=3000").body["results"], json::array());

  Answer second = get("/api/v1/search?q=&page=2&per_page=10");
  EXPECT_EQ(second.body["page"], 2);
  EXPECT_EQ(second.body["per_page"], 10);
  EXPECT_EQ(second.body["results"].size(), 10u);
  // With per_page 10, 66 active listings give six full pages (60 listings) and a seventh holding
  // the remaining 6.
  EXPECT_EQ(get("/api/v1/search?q=&page=7&per_page=10").body["results"].size(), 6u)
      << "66 active listings";
  // A non-numeric price bound is a 400 rather than being ignored.
  EXPECT_EQ(get("/api/v1/search?q=&min_price=ten").status, 400);
}

// Checks that the supplies category widens its pages beyond the requested size, and that unusual
// stored review ratings and title text come back unaltered.
TEST_F(DemoMarketTest, SuppliesComeInWidePagesAndOldReviewsKeepTheirRatings) {
  // More than a client's 20 in one answer, so its pager shows; page 2 is as long.
  for (const char* category : {"supplies", "cat-010"}) {
    // The category is named both by slug and by id; both must give the same widened page.
    Answer first = get(std::string("/api/v1/search?q=&page=1&per_page=20&category=") + category);
    EXPECT_EQ(first.body["results"].size(), 25u) << category;
    EXPECT_EQ(first.body["per_page"], 25) << category;
  }
  // Page 2 at the widened size of 25 holds 24, so the category shows 49 matches in all.
  EXPECT_EQ(get("/api/v1/search?q=&page=2&per_page=20&category=supplies").body["results"].size(), 24u);
  // Other categories keep the requested page size of 20.
  EXPECT_EQ(get("/api/v1/search?q=&page=1&per_page=20&category=ceramics").body["per_page"], 20);

  std::vector<int> ratings;
  // Ratings 0 and 7 must be returned as stored and in this order, not clamped or dropped.
  for (const auto& review : get("/api/v1/reviews/listing/tea-001").body) ratings.push_back(review["rating"]);
  EXPECT_EQ(ratings, (std::vector<int>{0, 7}));
  Answer bowl = get("/api/v1/listings/tea-001");
  // Quotes, a dash and non-ASCII text in a title must survive the JSON round trip exactly.
  EXPECT_EQ(bowl.body["title"], "The \"Kyōto\" Tea Bowl — 茶碗");
  // The similar-listings lookup must still work from this unusual record.
  EXPECT_GT(get("/api/v1/search/similar/tea-001").body.size(), 0u);
}

// Checks the exact field set of each record type the client parses, then the JSON types of a few
// values.
TEST_F(DemoMarketTest, RecordsHaveExactlyTheClientsFields) {
  const std::string buyer = login_buyer();
  const std::string admin = login_admin();
  const Keys price = {"amount", "currency"};
  const struct {
    const char* path;
    const std::string* token;
    const char* pointer;  // into the answer; the record found there is checked
    Keys keys;
  } records[] = {
      {"/api/v1/listings?page=1&per_page=2", nullptr, "", {"data", "page", "per_page", "total", "total_pages"}},
      {"/api/v1/listings?page=1&per_page=2", nullptr, "/data/0",
       {"id", "shop_id", "title", "slug", "price", "description", "quantity"}},
      {"/api/v1/listings/lst-001", nullptr, "",
       {"id", "shop_id", "title", "slug", "price", "description", "quantity", "status", "category_id"}},
      {"/api/v1/search?q=mug", nullptr, "", {"results", "page", "per_page"}},
      {"/api/v1/search?q=mug", nullptr, "/results/0",
       {"id", "title", "slug", "price", "description", "primary_image"}},
      {"/api/v1/search/similar/lst-001", nullptr, "/0",
       {"id", "title", "slug", "price", "description", "primary_image"}},
      {"/api/v1/shops/shop-002", nullptr, "",
       {"id", "name", "slug", "description", "owner_id", "average_rating", "active_listings"}},
      {"/api/v1/shops/shop-002/listings", nullptr, "/0", {"id", "title", "slug", "price", "primary_image"}},
      {"/api/v1/reviews/listing/lst-001", nullptr, "/0",
       {"id", "listing_id", "order_id", "reviewer_id", "seller_id", "rating", "title", "body",
        "helpful_count", "created_at"}},
      {"/api/v1/categories", nullptr, "/0", {"id", "name", "slug", "description"}},
      {"/api/v1/cart", &buyer, "", {"id", "items", "total_cents"}},
      {"/api/v1/messages/conversations", &buyer, "/0",
       {"id", "other_user_id", "subject", "listing_id", "last_message_at", "last_message", "unread_count"}},
      {"/api/v1/messages/conversations/conv-001", &buyer, "",
       {"id", "other_user_id", "subject", "listing_id", "last_message_at", "messages"}},
      {"/api/v1/messages/conversations/conv-001", &buyer, "/messages/0",
       {"id", "sender_id", "body", "is_read", "created_at"}},
      {"/api/v1/admin/dashboard", &admin, "",
       {"total_users", "total_listings", "total_orders", "pending_reviews", "total_revenue_cents"}},
      {"/api/v1/admin/users", &admin, "/0", {"id", "username", "email", "role", "created_at"}},
      {"/api/v1/admin/content", &admin, "", {"hero_title", "hero_subtitle", "featured_heading"}},
  };
  for (const auto& r : records) {
    // A null token pointer becomes an empty string, which the fixture sends without an
    // Authorization header.
    Answer answer = get(r.path, r.token ? *r.token : std::string());
    ASSERT_EQ(answer.status, 200) << r.path;
    // An empty pointer selects the whole body; at() throws if the path is absent, so an empty
    // array fails the case instead of passing it unchecked.
    const json& record = answer.body.at(json::json_pointer(r.pointer));
    // Set equality means an extra field fails the test as surely as a missing one.
    EXPECT_EQ(keys_of(record), r.keys) << r.path << r.pointer;
    // Any record that carries a price, whatever the endpoint, must hold exactly amount and
    // currency.
    if (record.contains("price")) {
      EXPECT_EQ(keys_of(record["price"]), price) << r.path << r.pointer;
    }
  }

  // Values of the types the client's reader insists on.
  json listing = get("/api/v1/listings/lst-004").body;
  // The amount must be a JSON integer; 12.0 encoded as a float would fail this check.
  EXPECT_TRUE(listing["price"]["amount"].is_number_integer());
  EXPECT_EQ(listing["price"]["currency"], "EUR");
  EXPECT_TRUE(get("/api/v1/shops/shop-002").body["average_rating"].is_number());
  // Featured entries are bare id strings, not listing objects.
  json featured = get("/api/v1/admin/featured", admin).body;
  ASSERT_TRUE(featured.is_array());
  EXPECT_TRUE(std::all_of(featured.begin(), featured.end(), [](const json& id) { return id.is_string(); }));
  json categories = get("/api/v1/categories").body;
  // Category descriptions are nullable, and both a null and a string description must occur among
  // the categories.
  EXPECT_TRUE(std::any_of(categories.begin(), categories.end(), [](const json& c) { return c["description"].is_null(); }));
  EXPECT_TRUE(std::any_of(categories.begin(), categories.end(), [](const json& c) { return c["description"].is_string(); }));
}

// Every lookup by an id that does not exist, including nested routes, must answer 404 with a
// string error.
TEST_F(DemoMarketTest, UnknownIdsAnswerNotFound) {
  for (const char* path : {"/api/v1/listings/lst-999", "/api/v1/search/similar/lst-999",
                           "/api/v1/reviews/listing/lst-999", "/api/v1/shops/shop-999",
                           "/api/v1/shops/shop-999/listings"}) {
    Answer answer = get(path);
    EXPECT_EQ(answer.status, 404) << path;
    EXPECT_TRUE(answer.body["error"].is_string()) << path;
  }
}

// A freshly registered account with no shop creates a listing, which opens a shop for it; later
// posts test slug collisions and validation.
TEST_F(DemoMarketTest, AnyUserCanListAndOpensAShop) {
  // Registering returns a token usable as a bearer credential, so no separate login is needed.
  const std::string token = post("/api/v1/auth/register", {{"username", "potter"},
                                                           {"email", "potter@example.com"},
                                                           {"password", "kiln-fired"},
                                                           {"display_name", "Pat Potter"}})
                                .body["token"];
  const json listing = {{"title", "Small Bud Vase"}, {"description", "A tiny vase."}, {"price_cents", 1999},
                        {"currency", "USD"}, {"quantity", 2}, {"category_id", "cat-003"},
                        {"is_made_to_order", false}, {"production_time_hours", 3}};
  // The total before the post, to check that the new listing appears in the public feed at once.
  const std::uint64_t before = get("/api/v1/listings").body["total"];

  Answer made = post("/api/v1/listings", listing, token);
  ASSERT_EQ(made.status, 201) << made.raw;
  // The slug is the title lowercased, with spaces turned into hyphens.
  EXPECT_EQ(made.body["slug"], "small-bud-vase");
  EXPECT_EQ(made.body["status"], "active");
  EXPECT_EQ(made.body["category_id"], "cat-003");
  EXPECT_EQ(get("/api/v1/listings").body["total"], before + 1);
  const std::string shop_id = made.body["shop_id"];
  // The new shop takes its name from the registered display name followed by "'s Shop".
  EXPECT_EQ(get("/api/v1/shops/" + shop_id).body["name"], "Pat Potter's Shop");
  // The new shop lists only the one listing just made.
  EXPECT_EQ(ids_of(get("/api/v1/shops/" + shop_id + "/listings").body),
            std::vector<std::string>{made.body["id"]});
  // Posting the same title again keeps both listings; the second slug gets a "-2" suffix.
  EXPECT_EQ(post("/api/v1/listings", listing, token).body["slug"], "small-bud-vase-2");

  // Copies the valid listing and replaces one field, so each refusal differs from an accepted body
  // in exactly that field.
  auto with = [&](const char* key, json value) {
    json body = listing;
    body[key] = std::move(value);
    return body;
  };
  // Wrong JSON types, such as a fractional price or a quantity that does not fit in 32 bits, give
  // 400; well-typed but unacceptable values give 422; an unknown category gives 404.
  const struct {
    const char* name;
    json body;
    int status;
  } refusals[] = {
      {"zero price", with("price_cents", 0), 422},
      {"fractional price", with("price_cents", 19.99), 400},
      {"unknown currency", with("currency", "DOGE"), 422},
      {"zero quantity", with("quantity", 0), 422},
      {"blank title", with("title", "  "), 422},
      {"unknown category", with("category_id", "cat-999"), 404},
      {"quantity beyond 32 bits", with("quantity", 3000000000LL), 400},
  };
  for (const auto& r : refusals) {
    EXPECT_EQ(post("/api/v1/listings", r.body, token).status, r.status) << r.name;
  }
  // A null category_id is accepted and produces a listing without a category.
  EXPECT_EQ(post("/api/v1/listings", with("category_id", nullptr), token).status, 201);
}

}  // namespace
}  // namespace quilora::mock::testing
