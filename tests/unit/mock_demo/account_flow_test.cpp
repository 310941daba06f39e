// Accounts, access rules, cart and checkout over real HTTP.

#include "tests/unit/mock_demo/demo_fixture.hpp"

namespace quilora::mock::testing {
namespace {

using nlohmann::json;

// The shipping address is reused by several tests, and checkout must return it unchanged; an empty
// state field is allowed.
const json kAddress = {{"full_name", "Ada Lane"}, {"street", "1 Kiln Road"}, {"city", "Leeds"},
                       {"state", ""},             {"zip", "LS1 4AP"},        {"country", "United Kingdom"}};

TEST_F(DemoMarketTest, RegisterLoginShopAndCheckout) {
  const json registration = {{"username", "newbuyer"}, {"email", "new@example.com"},
                             {"password", "correct horse"}, {"display_name", "New Buyer"}};
  Answer registered = post("/api/v1/auth/register", registration);
  ASSERT_EQ(registered.status, 201) << registered.raw;
  // A new account gets a token and exactly these five fields, with the buyer role.
  EXPECT_EQ(keys_of(registered.body),
            (std::set<std::string>{"token", "user_id", "username", "display_name", "role"}));
  EXPECT_EQ(registered.body["role"], "buyer");
  EXPECT_EQ(registered.body["display_name"], "New Buyer");

  // Signing in again issues another token; both stay valid.
  const std::string token = login("NEW@example.com", "correct horse");
  ASSERT_FALSE(token.empty());
  EXPECT_NE(token, registered.body["token"]);
  // The token from registration keeps working after the second sign-in.
  EXPECT_EQ(get("/api/v1/cart", registered.body["token"]).status, 200);

  Answer empty_cart = get("/api/v1/cart", token);
  ASSERT_EQ(empty_cart.status, 200);
  EXPECT_EQ(empty_cart.body["items"], json::array());
  EXPECT_EQ(empty_cart.body["total_cents"], 0);

  ASSERT_EQ(post("/api/v1/cart/items", {{"listing_id", "lst-001"}, {"quantity", 2}}, token).status, 200);
  ASSERT_EQ(post("/api/v1/cart/items", {{"listing_id", "lst-017"}, {"quantity", 1}}, token).status, 200);
  // Adding the same listing again raises the line's quantity instead of adding a line.
  ASSERT_EQ(post("/api/v1/cart/items", {{"listing_id", "lst-001"}, {"quantity", 1}}, token).status, 200);
  // A POST to a line's path with an empty object removes that line, leaving only lst-001.
  ASSERT_EQ(post("/api/v1/cart/items/lst-017", json::object(), token).status, 200);

  Answer cart = get("/api/v1/cart", token);
  ASSERT_EQ(cart.status, 200);
  ASSERT_EQ(cart.body["items"].size(), 1u);
  const json& line = cart.body["items"][0];
  EXPECT_EQ(keys_of(line), (std::set<std::string>{"id", "listing_id", "title", "price", "quantity",
                                                    "image_url", "is_made_to_order"}));
  EXPECT_EQ(line["listing_id"], "lst-001");
  // Quantities 2 and 1 for lst-001 merged into one line of 3.
  EXPECT_EQ(line["quantity"], 3);
  // 3 units at 3200 cents each give 9600.
  EXPECT_EQ(cart.body["total_cents"], 3 * 3200);

  Answer order = post("/api/v1/checkout", {{"payment_method", "Bank Transfer"}, {"shipping_address", kAddress}},
                      token);
  ASSERT_EQ(order.status, 201) << order.raw;
  EXPECT_EQ(order.body["total_cents"], 9600);
  EXPECT_EQ(order.body["shipping_address"], kAddress);

  // Checkout empties the cart and takes the 3 units from the listing's stock of 12.
  EXPECT_EQ(get("/api/v1/cart", token).body["items"], json::array());
  EXPECT_EQ(get("/api/v1/listings/lst-001").body["quantity"], 12 - 3);
  Answer orders = get("/api/v1/orders", token);
  ASSERT_EQ(orders.body.size(), 1u);
  EXPECT_EQ(orders.body[0]["id"], order.body["id"]);
  // The dashboard counts 5 orders once this checkout is done.
  EXPECT_EQ(get("/api/v1/admin/dashboard", login_admin()).body["total_orders"], 5);
}

TEST_F(DemoMarketTest, RegistrationAndLoginAreValidated) {
  const json valid = {{"username", "maker_1"}, {"email", "maker@example.com"},
                      {"password", "long enough"}, {"display_name", "Maker"}};
  // Copies the valid body and overrides one key, so each case breaks exactly one rule.
  auto with = [&](const char* key, json value) {
    json body = valid;
    body[key] = std::move(value);
    return body;
  };
  json missing_email = valid;
  missing_email.erase("email");
  // 409 marks duplicates, matched without regard to case. 422 marks well-formed values that break
  // a rule. 400 marks a wrong shape or type.
  const struct {
    const char* name;
    json body;
    int status;
  } cases[] = {
      {"email taken, other case", with("email", "BUYER@quilora.test"), 409},
      {"username taken, other case", with("username", "Robin"), 409},
      {"empty username", with("username", ""), 422},
      {"username with a space", with("username", "two words"), 422},
      {"email without domain", with("email", "maker@"), 422},
      {"short password", with("password", "short"), 422},
      {"blank display name", with("display_name", "   "), 422},
      {"missing field", missing_email, 400},
      {"number for text", with("username", 12), 400},
      {"not an object", json::array({valid}), 400},
  };
  for (const auto& c : cases) {
    Answer answer = post("/api/v1/auth/register", c.body);
    EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.raw;
    EXPECT_TRUE(answer.body.contains("error")) << c.name;
  }
  // The valid body still registers, since none of the refused attempts claimed its username or
  // email.
  EXPECT_EQ(post("/api/v1/auth/register", valid).status, 201);

  EXPECT_EQ(post("/api/v1/auth/login", {{"email", "buyer@quilora.test"}, {"password", "wrong password"}}).status,
            401);
  EXPECT_EQ(post("/api/v1/auth/login", {{"email", "nobody@quilora.test"}, {"password", "whatever1"}}).status,
            401);
  // Empty credentials fail validation with 422 before any account lookup that would give 401.
  EXPECT_EQ(post("/api/v1/auth/login", {{"email", ""}, {"password", ""}}).status, 422);
}

TEST_F(DemoMarketTest, SignedInAndAdminEndpointsRefuseOthers) {
  const struct {
    const char* method;
    const char* path;
    const char* body;
    bool admin_only;
  } endpoints[] = {
      {"GET", "/api/v1/cart", "", false},
      {"POST", "/api/v1/cart/items", R"({"listing_id":"lst-001","quantity":1})", false},
      {"POST", "/api/v1/cart/items/lst-016", "{}", false},
      {"POST", "/api/v1/checkout", "{}", false},
      {"GET", "/api/v1/messages/conversations", "", false},
      {"GET", "/api/v1/messages/conversations/conv-001", "", false},
      {"POST", "/api/v1/messages/send", R"({"body":"hi"})", false},
      {"POST", "/api/v1/listings", "{}", false},
      {"GET", "/api/v1/admin/dashboard", "", true},
      {"GET", "/api/v1/admin/users", "", true},
      {"GET", "/api/v1/admin/featured", "", true},
      {"GET", "/api/v1/admin/content", "", true},
      {"POST", "/api/v1/admin/seed", "{}", true},
      {"POST", "/api/v1/admin/categories", R"({"name":"X","slug":"x","description":null})", true},
      {"DELETE", "/api/v1/admin/categories/cat-001", "", true},
      {"POST", "/api/v1/admin/featured", R"({"listing_id":"lst-001"})", true},
      {"DELETE", "/api/v1/admin/featured/lst-002", "", true},
      {"PUT", "/api/v1/admin/content", R"({"hero_title":"a","hero_subtitle":"b","featured_heading":"c"})", true},
  };
  // A signed-in non-admin, used to check that admin endpoints answer 403 rather than 401.
  const std::string seller = login_seller();
  for (const auto& e : endpoints) {
    const std::string label = std::string(e.method) + " " + e.path;
    Answer anonymous = call(e.method, e.path, e.body);
    EXPECT_EQ(anonymous.status, 401) << label;
    // Anonymous calls get this exact error text on every listed endpoint.
    EXPECT_EQ(anonymous.body["error"], "authentication required") << label;
    // A token that was never issued is treated the same as none.
    EXPECT_EQ(call(e.method, e.path, e.body, "not-a-real-token").status, 401) << label;
    if (e.admin_only) {
      Answer refused = call(e.method, e.path, e.body, seller);
      EXPECT_EQ(refused.status, 403) << label;
      EXPECT_TRUE(refused.body.contains("error")) << label;
    }
  }
  EXPECT_EQ(get("/api/v1/admin/dashboard", login_admin()).status, 200);
}

TEST_F(DemoMarketTest, CartAndCheckoutRefuseBadRequests) {
  const std::string buyer = login_buyer();  // holds one Lavender Soy Candle
  const struct {
    const char* name;
    json body;
    int status;
  } adds[] = {
      {"zero quantity", {{"listing_id", "lst-001"}, {"quantity", 0}}, 422},
      {"negative quantity", {{"listing_id", "lst-001"}, {"quantity", -1}}, 422},
      {"quantity as text", {{"listing_id", "lst-001"}, {"quantity", "2"}}, 400},
      {"fractional quantity", {{"listing_id", "lst-001"}, {"quantity", 1.5}}, 400},
      {"unknown listing", {{"listing_id", "lst-999"}, {"quantity", 1}}, 404},
      {"sold out listing", {{"listing_id", "lst-018"}, {"quantity", 1}}, 422},
      {"more than in stock", {{"listing_id", "lst-002"}, {"quantity", 4}}, 422},
  };
  for (const auto& c : adds) {
    Answer answer = post("/api/v1/cart/items", c.body, buyer);
    EXPECT_EQ(answer.status, c.status) << c.name << ": " << answer.raw;
  }
  // A seller adding a listing from their own shop is refused with 422.
  EXPECT_EQ(post("/api/v1/cart/items", {{"listing_id", "lst-001"}, {"quantity", 1}}, login_seller()).status,
            422)
      << "a seller cannot buy from their own shop";
  // Removing a listing that is not in the cart answers 404.
  EXPECT_EQ(post("/api/v1/cart/items/lst-001", json::object(), buyer).status, 404);

  json bad_method = {{"payment_method", "Cash"}, {"shipping_address", kAddress}};
  EXPECT_EQ(post("/api/v1/checkout", bad_method, buyer).status, 422);
  json no_street = {{"payment_method", "Escrow"}, {"shipping_address", kAddress}};
  // A street of only whitespace counts as missing.
  no_street["shipping_address"]["street"] = " ";
  EXPECT_EQ(post("/api/v1/checkout", no_street, buyer).status, 422);
  // Leaving out the address changes the request's shape, so the answer is 400, not 422.
  EXPECT_EQ(post("/api/v1/checkout", {{"payment_method", "Escrow"}}, buyer).status, 400);
  EXPECT_EQ(get("/api/v1/cart", buyer).body["items"].size(), 1u) << "refused orders leave the cart";

  // Removes the buyer's only line, so the next checkout meets an empty cart.
  ASSERT_EQ(post("/api/v1/cart/items/lst-016", json::object(), buyer).status, 200);
  Answer empty = post("/api/v1/checkout", {{"payment_method", "Escrow"}, {"shipping_address", kAddress}}, buyer);
  EXPECT_EQ(empty.status, 422);
  EXPECT_EQ(empty.body["error"], "cart is empty");
}

}  // namespace
}  // namespace quilora::mock::testing
