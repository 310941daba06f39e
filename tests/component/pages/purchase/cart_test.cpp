// The cart page against the scriptable marketplace: signed out, empty or failed, its lines and
// totals, removal and the way to the checkout.

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/async/ui_loop.hpp"
#include "tests/component/pages/purchase/purchase_fixture.hpp"

using nlohmann::json;
using purchase_test::Attrs;
using quilora::mock::CannedResponse;

namespace {

// This is the cart endpoint. The page GETs it on each load and reload, and the tests count
// requests to it to see when a reload happened.
constexpr const char* kCartPath = "/api/v1/cart";

// Builds one cart line in the shape the server sends. The price is an amount in minor units plus a
// currency code. An empty image_url makes the page show its image placeholder.
json line(const std::string& id, const std::string& listing_id, const std::string& title,
          long long amount, const std::string& currency, int quantity,
          const std::string& image = "") {
  return {{"id", id},
          {"listing_id", listing_id},
          {"title", title},
          {"price", {{"amount", amount}, {"currency", currency}}},
          {"quantity", quantity},
          {"image_url", image},
          {"is_made_to_order", false}};
}

// The page prints its totals from total_cents, not from the lines. That is why the tests can pass
// a total that the lines don't add up to.
std::string cart_of(const json& items, long long total_cents) {
  return json{{"id", "cart-1"}, {"items", items}, {"total_cents", total_cents}}.dump();
}

class CartPageTest : public purchase_test::ScriptedPage {
 protected:
  // Registering the cart GET again replaces its earlier answer. Tests use this to change what the
  // next load or reload receives.
  void answer_cart(CannedResponse response) { server().on("GET", kCartPath, std::move(response)); }
};

TEST_F(CartPageTest, SignedOutShowsTheSignInCardAndAsksNothing) {
  open("/cart", false);
  EXPECT_EQ(dom().title(), "Shopping Cart - Quilora");
  // The head tags the page adds, in their order.
  EXPECT_EQ(page_head(), (std::vector<Attrs>{
                             {{"name", "description"},
                              {"content", "View your Quilora shopping cart and proceed to checkout."}},
                             {{"property", "og:title"}, {"content", "Shopping Cart - Quilora"}},
                             {{"property", "og:type"}, {"content", "website"}},
                             {{"name", "twitter:card"}, {"content", "summary"}},
                             {{"rel", "canonical"}, {"href", "/cart"}},
                         }));
  EXPECT_EQ(dom().get("main").html(),
            "<main role=\"main\"><div class=\"cart-page\"><h1 class=\"page-title\">Shopping Cart</h1><!---->"
            "<div class=\"cart-empty\"><div class=\"empty-state\">"
            "<div class=\"empty-icon\" aria-hidden=\"true\">🛒</div>"
            "<h3 class=\"empty-title\">Sign in to view your cart</h3>"
            "<p class=\"empty-desc\">Your cart items will appear here once you sign in.</p></div>"
            "<a class=\"btn-primary-lg\" href=\"/login\">Sign In</a></div></div></main>");
  // A signed-out visit never asks the server for the cart.
  EXPECT_TRUE(requests_to(kCartPath).empty());
}

TEST_F(CartPageTest, AnEmptyCartAndAFailedLoadBothShowTheSpinnerAndTheEmptyCard) {
  // Four different answers should all give identical markup: an empty cart, a 401, a body without
  // total_cents, and a connection closed early. The spinner and the empty-cart card are shown
  // together.
  const std::pair<const char*, CannedResponse> answers[] = {
      {"empty", CannedResponse::json(200, cart_of(json::array(), 0))},
      {"refused token", CannedResponse::json(401, R"({"error":"unauthorized"})")},
      {"malformed", CannedResponse::json(200, R"({"items":[]})")},
      {"server down", CannedResponse::close_early()},
  };
  open("/", true);
  for (const auto& [name, response] : answers) {
    SCOPED_TRACE(name);
    answer_cart(response);
    // Going to "/cart" from "/" loads the page anew, so each pass makes its own request with that
    // pass's answer.
    app().go("/cart");
    EXPECT_EQ(dom().get(".cart-page").html(),
              "<div class=\"cart-page\"><h1 class=\"page-title\">Shopping Cart</h1><!---->"
              "<div class=\"spinner-container\" role=\"status\">"
              "<div class=\"spinner\" aria-hidden=\"true\"></div>"
              "<p class=\"spinner-text\">Loading cart...</p></div>"
              "<div class=\"cart-empty\"><div class=\"empty-state\">"
              "<div class=\"empty-icon\" aria-hidden=\"true\">🛒</div>"
              "<h3 class=\"empty-title\">Your cart is empty</h3>"
              "<p class=\"empty-desc\">Browse listings and add items you love.</p></div>"
              "<a class=\"btn-primary-lg\" href=\"/search\">Browse Listings</a></div></div>");
    EXPECT_EQ(dom().title(), "Shopping Cart - Quilora");
    app().go("/");
  }
  const auto requests = requests_to(kCartPath);
  // There is one request per visit, and each carries the session token.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].header("authorization"), std::string("Bearer ") + purchase_test::kToken);
}

TEST_F(CartPageTest, ShowsEachLineWithItsUnitPriceAndTheServersTotalInDollars) {
  // Lines and totals are checked against the server's figures. The dollar amount is worked out
  // from cents: 3200 becomes "$32.00". A non-USD price is shown as the raw amount followed by its
  // code, as in "1999 EUR". The price is per unit: three mugs still show $32.00. The summary reads
  // total_cents, so 12345 becomes $123.45.
  answer_cart(CannedResponse::json(
      200, cart_of(json::array({line("ci-1", "lst-1", "Speckled Mug", 3200, "USD", 3,
                                     "data:image/svg+xml,%3Csvg%3E"),
                                line("ci-2", "lst-2", "Walnut Board", 1999, "EUR", 1)}),
                   12345)));
  open("/cart", true);
  const auto items = dom().query_all(".cart-page > .cart-grid > .cart-items > .cart-item");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].html(),
            "<div class=\"cart-item\"><div class=\"cart-item-image\">"
            "<img src=\"data:image/svg+xml,%3Csvg%3E\" alt=\"Speckled Mug\"></img></div>"
            "<div class=\"cart-item-info\"><h3 class=\"cart-item-title\">Speckled Mug</h3>"
            "<div class=\"cart-item-price\">$32.00</div>"
            "<div class=\"cart-item-actions\"><span class=\"qty-value\" aria-label=\"Quantity: 3\">3</span>"
            "<button class=\"btn-remove\" aria-label=\"Remove Speckled Mug from cart\">Remove</button>"
            "</div></div></div>");
  // The second line has no image URL, so the camera placeholder takes the image's place.
  EXPECT_EQ(items[1].children()[0].html(),
            "<div class=\"cart-item-image\"><div class=\"listing-image-placeholder\" "
            "aria-hidden=\"true\">📷</div></div>");
  EXPECT_EQ(dom().texts(".cart-item-price"), (std::vector<std::string>{"$32.00", "1999 EUR"}));
  EXPECT_EQ(dom().get(".cart-grid > .cart-summary").html(),
            "<div class=\"cart-summary\"><h2 class=\"summary-title\">Order Summary</h2>"
            "<div class=\"summary-rows\">"
            "<div class=\"summary-row\"><span class=\"text-muted\">Subtotal (2 items)</span><span>$123.45</span></div>"
            "<div class=\"summary-row\"><span class=\"text-muted\">Shipping</span><span>Calculated at checkout</span></div>"
            "</div><hr class=\"divider\"></hr>"
            "<div class=\"summary-total\"><span>Total</span><span>$123.45</span></div>"
            "<button class=\"btn-primary-lg btn-block\">Proceed to Checkout</button></div>");
}

TEST_F(CartPageTest, CountsLinesNotQuantitiesAndPrintsTheTotalWithTwoDecimals) {
  struct Case {
    json items;
    long long total_cents;
    const char* subtotal;
    const char* total;
  };
  const json mug = line("ci-1", "lst-1", "Mug", 3200, "USD", 3);
  // The item count is the number of lines, not the sum of quantities: three lines with quantities
  // 3, 1 and 1 read "3 items". Totals show two decimals. 5 becomes $0.05. -250 becomes "$-2.50",
  // with the sign after the dollar sign. 123456789 becomes $1234567.89, with no thousands
  // separators.
  const Case cases[] = {
      {json::array({mug}), 5, "Subtotal (1 items)", "$0.05"},
      {json::array({mug, line("ci-2", "lst-2", "Bowl", 100, "USD", 1),
                    line("ci-3", "lst-3", "Cup", 100, "USD", 1)}),
       0, "Subtotal (3 items)", "$0.00"},
      {json::array({mug}), -250, "Subtotal (1 items)", "$-2.50"},
      {json::array({mug}), 123456789, "Subtotal (1 items)", "$1234567.89"},
  };
  open("/", true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    answer_cart(CannedResponse::json(200, cart_of(c.items, c.total_cents)));
    app().go("/cart");
    // The summary spans are, in order: the subtotal label, its amount, the shipping label and the
    // shipping text.
    EXPECT_EQ(dom().texts(".summary-row > span"),
              (std::vector<std::string>{c.subtotal, c.total, "Shipping", "Calculated at checkout"}));
    EXPECT_EQ(dom().texts(".summary-total > span"), (std::vector<std::string>{"Total", c.total}));
    app().go("/");
  }
}

// Two lines of one listing, then another listing.
std::string three_lines(long long total) {
  // Mug at 1 × 3200, Mug at 2 × 3200 and Board at 6900 come to 16500. The tests pass that figure
  // to match.
  return cart_of(json::array({line("ci-1", "lst-1", "Mug", 3200, "USD", 1),
                              line("ci-2", "lst-1", "Mug", 3200, "USD", 2),
                              line("ci-3", "lst-2", "Board", 6900, "USD", 1)}),
                 total);
}

TEST_F(CartPageTest, RemovingALineKeepsItUntilTheCartHasBeenLoadedAgain) {
  answer_cart(CannedResponse::json(200, three_lines(16500)));
  // A removal POSTs to /api/v1/cart/items/ followed by the line's listing id, not the cart line's
  // id.
  server().on("POST", "/api/v1/cart/items/lst-2", CannedResponse::json(200, "{}"));
  server().on("POST", "/api/v1/cart/items/lst-1", CannedResponse::json(200, "{}"));
  open("/cart", true);
  ASSERT_EQ(dom().count(".cart-item"), 3u);

  // The reload answers late, so the page can be seen between the removal and the reload.
  answer_cart(CannedResponse::json(
                  200, cart_of(json::array({line("ci-1", "lst-1", "Mug", 3200, "USD", 1),
                                            line("ci-2", "lst-1", "Mug", 3200, "USD", 2)}),
                               9600))
                  .with_delay(std::chrono::seconds(2)));
  // The reload registered just above answers two seconds late. That leaves a window in which the
  // page can be seen after the removal but before the new cart arrives.
  dom().click("button[aria-label=\"Remove Board from cart\"]");
  // This waits, for up to 30 seconds, until the reload's GET has arrived. The open made the first
  // GET. The delayed answer is still pending at this point.
  ASSERT_TRUE(platform::async::run_until([&] { return requests_to(kCartPath).size() == 2; },
                                         std::chrono::seconds(30)));
  // Until the reload answers, the page keeps the old lines and the old $165.00 total.
  EXPECT_EQ(dom().count(".cart-item"), 3u) << "the removed line stays until the reload";
  EXPECT_EQ(dom().texts(".summary-total > span").back(), "$165.00");

  // Settling lets the delayed reload land. The two mugs and 9600 cents ($96.00) then replace the
  // old cart, and no toast is shown.
  app().settle();
  EXPECT_EQ(dom().texts(".cart-item-title"), (std::vector<std::string>{"Mug", "Mug"}));
  EXPECT_EQ(dom().texts(".summary-total > span").back(), "$96.00");
  EXPECT_FALSE(dom().exists(".toast"));

  const auto removals = requests_to("/api/v1/cart/items/lst-2");
  ASSERT_EQ(removals.size(), 1u);
  // The removal is a POST with a body of "{}" and the bearer token.
  EXPECT_EQ(removals[0].method, "POST");
  EXPECT_EQ(removals[0].body, "{}");
  EXPECT_EQ(removals[0].header("authorization"), std::string("Bearer ") + purchase_test::kToken);

  // Both lines of one listing remove by the listing's id: the same request each time.
  answer_cart(CannedResponse::json(200, cart_of(json::array(), 0)));
  // This clicks the first Remove button, which belongs to a Mug line of lst-1. The reload is
  // answered with an empty cart, so the page ends in the same spinner-plus-empty-card state as a
  // failed load.
  dom().click("button.btn-remove");
  app().settle();
  EXPECT_EQ(requests_to("/api/v1/cart/items/lst-1").size(), 1u);
  EXPECT_EQ(dom().text(".spinner-text"), "Loading cart...");
  EXPECT_EQ(dom().text(".empty-title"), "Your cart is empty");
}

TEST_F(CartPageTest, AFailedRemovalShowsTheErrorAndKeepsTheLine) {
  answer_cart(CannedResponse::json(200, three_lines(16500)));
  open("/cart", true);
  // A 404 shows "HTTP", the status and reason, then the body, as toast text. An empty 200 body
  // also counts as a failed write, but its text is not checked.
  const std::pair<CannedResponse, const char*> failures[] = {
      {CannedResponse::json(404, R"({"error":"listing is not in the cart"})"),
       "HTTP 404 Not Found: {\"error\":\"listing is not in the cart\"}"},
      {CannedResponse::empty(200), nullptr},  // an empty answer to a write is a failure
  };
  for (const auto& [answer, text] : failures) {
    // Each pass replaces the removal answer before clicking.
    server().on("POST", "/api/v1/cart/items/lst-2", answer);
    dom().click("button[aria-label=\"Remove Board from cart\"]");
    app().settle();
    // The error shows as a toast inside the cart page, and all three lines stay.
    ASSERT_TRUE(dom().exists(".cart-page > .toast.toast-error"));
    if (text != nullptr) {
      EXPECT_EQ(dom().text(".toast-text"), text);
    }
    EXPECT_EQ(dom().count(".cart-item"), 3u);
    // Closing the toast removes it. That way the next pass starts with no toast present.
    dom().click(".toast-close");
    app().settle();
    EXPECT_FALSE(dom().exists(".toast"));
  }
  // Only the initial load reached the cart endpoint. A failed removal never triggers a reload.
  EXPECT_EQ(requests_to(kCartPath).size(), 1u) << "a failed removal loads nothing again";
}

TEST_F(CartPageTest, ProceedToCheckoutMovesToTheCheckoutWithoutAsking) {
  answer_cart(CannedResponse::json(200, three_lines(16500)));
  open("/cart", true);
  // The request count before the click is compared with the count after it, to prove the move to
  // the checkout asks the server nothing.
  const auto before = server().request_count();
  dom().click(".cart-summary button");
  app().settle();
  EXPECT_EQ(dom().current_path(), "/checkout");
  EXPECT_TRUE(dom().exists("main > .checkout-page form"));
  EXPECT_EQ(server().request_count(), before);
}

}  // namespace
