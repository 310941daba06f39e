// Every operation over real loopback HTTP: the request line, the headers its token rule
// asks for, and the body bytes exactly.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "frontend/src/api/api.hpp"
#include "tests/api/api_server_fixture.hpp"

namespace quilora::api {
namespace {

using mock::CannedResponse;
using testing::ApiTest;
using testing::block_on;

// Signed-in states for the guarded reads: kUser has role "buyer" and kAdmin "admin"; the first
// field is the token that the Authorization header must carry.
const AuthState kUser{"tok-u", "u1", "bea", "Bea", "buyer"};
const AuthState kAdmin{"tok-a", "u9", "ann", "Ann", "admin"};

// A listing with every field present, so that get_listing decodes it and counts as a success.
constexpr const char* kListing =
    R"({"id":"l1","shop_id":"s1","title":"Vase","slug":"vase","price":{"amount":1999,"currency":"USD"},)"
    R"("description":"Blue","quantity":1,"status":"active","category_id":null})";
// An auth answer with all fields, shared by login_user and register_user.
constexpr const char* kAuth =
    R"({"token":"t","user_id":"u","username":"n","display_name":"N","role":"buyer"})";

// Turns any result into pass or fail. Types with has_value() report it, and any other type counts
// as a pass once the call has returned.
template <class T>
bool ok(T result) {
  if constexpr (requires { result.has_value(); }) return result.has_value();
  return true;
}

// One operation: the call to make, and what the server must receive and answer.
struct OpCase {
  const char* name;
  std::function<bool()> call;
  // Compared after " HTTP/1.1" is appended, so it holds just the method and the target.
  std::string request_line;
  // Empty expects no Authorization header at all, as for the public reads and the sign-in calls.
  std::optional<std::string> authorization;
  // Present: the body must match byte for byte and carry JSON Content-Type and Length. Empty: no
  // body and no Content-Type.
  std::optional<std::string> body;
  // Must decode for call() to pass; some answers, such as listing rows, reviews and dashboard
  // stats, are JSON arrays rather than objects.
  std::string answer;
};

TEST_F(ApiTest, EveryOperationSendsExactlyItsRequest) {
  // Expected bodies list their keys alphabetically and write an empty optional as null. A negative
  // min_price goes out as is, and remove_cart_item is a POST with "{}". The message body escapes
  // its quotes and keeps é as raw UTF-8 bytes.
  const OpCase cases[] = {
      {"get_listings", [] { return ok(block_on(get_listings(1, 8))); },
       "GET /api/v1/listings?page=1&per_page=8", {}, {},
       std::string(R"({"data":[)") + R"(["l1","s1","Vase","vase",[5,"EUR"],"d",2])" +
           R"(],"page":1,"per_page":8,"total":1,"total_pages":1})"},
      {"get_listing", [] { return ok(block_on(get_listing("l1"))); },
       "GET /api/v1/listings/l1", {}, {}, kListing},
      {"search_listings",
       [] { return ok(block_on(search_listings("vase", 2, 20, "pottery", -5, 900))); },
       "GET /api/v1/search?q=vase&page=2&per_page=20&category=pottery&min_price=-5&max_price=900",
       {}, {}, R"({"results":[],"page":2,"per_page":20})"},
      {"get_similar_listings", [] { return ok(block_on(get_similar_listings("l1"))); },
       "GET /api/v1/search/similar/l1", {}, {}, "[]"},
      {"get_listing_reviews", [] { return ok(block_on(get_listing_reviews("l1"))); },
       "GET /api/v1/reviews/listing/l1", {}, {},
       R"([["r","l1","o","u","s",5,"Nice","Body",0,"2024-01-01"]])"},
      {"get_shop", [] { return ok(block_on(get_shop("s1"))); }, "GET /api/v1/shops/s1", {}, {},
       R"({"id":"s1","name":"N","slug":"n","description":"d","owner_id":"u","average_rating":4.5,"active_listings":3})"},
      {"get_shop_listings", [] { return ok(block_on(get_shop_listings("s1"))); },
       "GET /api/v1/shops/s1/listings", {}, {}, "[]"},
      {"get_categories", [] { return ok(block_on(get_categories())); },
       "GET /api/v1/categories", {}, {}, R"([{"id":"c","name":"Glass","slug":"glass"}])"},
      {"get_cart", [] { return ok(block_on(get_cart(kUser))); }, "GET /api/v1/cart",
       "Bearer tok-u", {}, R"({"id":"cart","items":[],"total_cents":0})"},
      {"get_conversations", [] { return ok(block_on(get_conversations(kUser))); },
       "GET /api/v1/messages/conversations", "Bearer tok-u", {}, "[]"},
      {"get_conversation", [] { return ok(block_on(get_conversation(kUser, "c1"))); },
       "GET /api/v1/messages/conversations/c1", "Bearer tok-u", {},
       R"({"id":"c1","other_user_id":"u2","subject":"s","last_message_at":"t","messages":[]})"},
      {"get_dashboard_stats", [] { return ok(block_on(get_dashboard_stats(kAdmin))); },
       "GET /api/v1/admin/dashboard", "Bearer tok-a", {}, "[1,2,3,4,5]"},
      {"get_admin_users", [] { return ok(block_on(get_admin_users(kAdmin))); },
       "GET /api/v1/admin/users", "Bearer tok-a", {}, "[]"},
      {"get_featured", [] { return ok(block_on(get_featured(kAdmin))); },
       "GET /api/v1/admin/featured", "Bearer tok-a", {}, R"(["l1","l2"])"},
      {"get_site_content", [] { return ok(block_on(get_site_content(kAdmin))); },
       "GET /api/v1/admin/content", "Bearer tok-a", {}, R"(["T","S","H"])"},
      {"login_user", [] { return ok(block_on(login_user("a@b.c", "pw"))); },
       "POST /api/v1/auth/login", {}, R"({"email":"a@b.c","password":"pw"})", kAuth},
      {"register_user", [] { return ok(block_on(register_user("ann", "a@b.c", "pw", "Ann"))); },
       "POST /api/v1/auth/register", {},
       R"({"display_name":"Ann","email":"a@b.c","password":"pw","username":"ann"})", kAuth},
      {"add_to_cart", [] { return ok(block_on(add_to_cart("tok", "l1", 2))); },
       "POST /api/v1/cart/items", "Bearer tok", R"({"listing_id":"l1","quantity":2})", "{}"},
      {"remove_cart_item", [] { return ok(block_on(remove_cart_item("tok", "l1"))); },
       "POST /api/v1/cart/items/l1", "Bearer tok", "{}", "{}"},
      {"place_order",
       [] {
         // The expected JSON maps the fields as full name, street, city, state, zip and country;
         // the empty state goes out as "" rather than null.
         return ok(block_on(place_order(
             "tok", "bitcoin", {"F N", "1 St", "Town", "", "12345", "United States"})));
       },
       "POST /api/v1/checkout", "Bearer tok",
       R"({"payment_method":"bitcoin","shipping_address":{"city":"Town","country":"United States",)"
       R"("full_name":"F N","state":"","street":"1 St","zip":"12345"}})",
       "{}"},
      {"send_message",
       [] { return ok(block_on(send_message("tok", {}, "u2", "l1", {}, "Hi \"you\" \xC3\xA9"))); },
       "POST /api/v1/messages/send", "Bearer tok",
       R"({"body":"Hi \"you\" )" "\xC3\xA9" R"(","conversation_id":null,"listing_id":"l1","receiver_id":"u2","subject":null})",
       "{}"},
      {"create_listing",
       [] {
         // 1999 becomes price_cents and 72 production_time_hours; the empty category becomes null
         // and false is is_made_to_order.
         return ok(block_on(create_listing("tok", "Vase", "Blue", 1999, "USD", 1, {}, false, 72)));
       },
       "POST /api/v1/listings", "Bearer tok",
       R"({"category_id":null,"currency":"USD","description":"Blue","is_made_to_order":false,)"
       R"("price_cents":1999,"production_time_hours":72,"quantity":1,"title":"Vase"})",
       "{}"},
      {"seed_data", [] { return ok(block_on(seed_data("tok"))); }, "POST /api/v1/admin/seed",
       "Bearer tok", "{}", R"({"seeded":true})"},
      {"create_category", [] { return ok(block_on(create_category("tok", "Glass", "glass", {}))); },
       "POST /api/v1/admin/categories", "Bearer tok",
       R"({"description":null,"name":"Glass","slug":"glass"})", "{}"},
      {"delete_category", [] { return ok(block_on(delete_category("tok", "c1"))); },
       "DELETE /api/v1/admin/categories/c1", "Bearer tok", {}, "{}"},
      {"add_featured", [] { return ok(block_on(add_featured("tok", "l1"))); },
       "POST /api/v1/admin/featured", "Bearer tok", R"({"listing_id":"l1"})", "[]"},
      {"remove_featured", [] { return ok(block_on(remove_featured("tok", "l1"))); },
       "DELETE /api/v1/admin/featured/l1", "Bearer tok", {}, "null"},
      {"save_site_content", [] { return ok(block_on(save_site_content("tok", "T", "S", "H"))); },
       "PUT /api/v1/admin/content", "Bearer tok",
       R"({"featured_heading":"H","hero_subtitle":"S","hero_title":"T"})", "{}"},
  };
  // Fails if a row is added or dropped without this count changing with it.
  ASSERT_EQ(std::size(cases), 28u);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The server is shared by the whole process, so each case resets it, and the single-request
    // check then sees only this operation.
    server().reset();
    server().otherwise(CannedResponse::json(200, c.answer));
    // With the case's answer canned, the call must succeed before its request is inspected.
    EXPECT_TRUE(c.call());
    const auto reqs = server().requests();
    ASSERT_EQ(reqs.size(), 1u);
    const auto& r = reqs[0];
    EXPECT_EQ(r.request_line(), c.request_line + " HTTP/1.1");
    EXPECT_EQ(r.header("authorization"), c.authorization);
    EXPECT_EQ(r.header("accept"), "*/*");
    EXPECT_FALSE(r.has_header("user-agent"));
    EXPECT_FALSE(r.has_header("accept-encoding"));
    if (c.body) {
      EXPECT_EQ(r.body, *c.body);
      EXPECT_EQ(r.header("content-type"), "application/json");
      // Counts bytes, not characters: the é in the message body adds two to the length.
      EXPECT_EQ(r.header("content-length"), std::to_string(c.body->size()));
    } else {
      EXPECT_EQ(r.body, "");
      // A request without a body must not claim a content type.
      EXPECT_FALSE(r.has_header("content-type"));
    }
  }
}

TEST_F(ApiTest, GuardedReadsSendNothingWhenTheirRuleFails) {
  server().otherwise(CannedResponse::json(200, "[]"));
  const std::optional<AuthState> signed_out;
  AuthState cased = kAdmin;
  // Differs from kAdmin only in the case of the role; it must still be refused, so the role check
  // does not fold case.
  cased.role = "Admin";

  EXPECT_EQ(block_on(get_cart(signed_out)), std::nullopt);
  EXPECT_EQ(block_on(get_conversations(signed_out)), std::nullopt);
  EXPECT_EQ(block_on(get_conversation(signed_out, "c1")), std::nullopt);
  // Every admin read is skipped alike for the signed-out state, a buyer and the wrongly cased
  // admin.
  for (const std::optional<AuthState>& who : {signed_out, std::optional(kUser), std::optional(cased)}) {
    EXPECT_EQ(block_on(get_dashboard_stats(who)), std::nullopt);
    EXPECT_EQ(block_on(get_admin_users(who)), std::nullopt);
    EXPECT_EQ(block_on(get_featured(who)), std::nullopt);
    EXPECT_EQ(block_on(get_site_content(who)), std::nullopt);
  }
  // Zero requests shows that every refusal happened before sending rather than after an answer.
  EXPECT_EQ(server().request_count(), 0u);

  // A failed guarded read is no value as well, the same as a skipped one.
  server().otherwise(CannedResponse::json(500, "{}"));
  // A real admin does send the request (count one), and the 500 answer also ends as nullopt, with
  // no error text.
  EXPECT_EQ(block_on(get_featured(kAdmin)), std::nullopt);
  EXPECT_EQ(server().request_count(), 1u);
}

TEST_F(ApiTest, SearchSendsOnlyTheFiltersGivenInOrder) {
  server().otherwise(CannedResponse::json(200, R"({"results":[],"page":1,"per_page":20})"));
  struct Case {
    std::function<void()> call;
    const char* target;
  };
  // Absent optionals leave their parameter out, while "" and -1 are still sent. Parameters keep
  // the order q, page, per_page, category, min_price, max_price. A space becomes %20, not "+", and
  // each UTF-8 byte of é is escaped in upper case.
  const Case cases[] = {
      {[] { (void)block_on(search_listings("vase", 1, 20, {}, {}, {})); },
       "/api/v1/search?q=vase&page=1&per_page=20"},
      {[] { (void)block_on(search_listings("vase", 1, 20, {}, {}, 500)); },
       "/api/v1/search?q=vase&page=1&per_page=20&max_price=500"},
      {[] { (void)block_on(search_listings("", 1, 20, "", -1, {})); },
       "/api/v1/search?q=&page=1&per_page=20&category=&min_price=-1"},
      {[] { (void)block_on(search_listings("blue vase", 1, 20, {}, {}, {})); },
       "/api/v1/search?q=blue%20vase&page=1&per_page=20"},
      {[] { (void)block_on(search_listings("caf\xC3\xA9", 1, 20, {}, {}, {})); },
       "/api/v1/search?q=caf%C3%A9&page=1&per_page=20"},
  };
  for (const auto& c : cases) {
    // Reset per case so request_count and requests()[0] belong to this call alone.
    server().reset();
    server().otherwise(CannedResponse::json(200, R"({"results":[],"page":1,"per_page":20})"));
    c.call();
    // Streams the target into the failure message to show which case went wrong.
    ASSERT_EQ(server().request_count(), 1u) << c.target;
    EXPECT_EQ(server().requests()[0].target, c.target);
  }
}

}  // namespace
}  // namespace quilora::api
