// The product page against the scriptable marketplace: its states, head and structured data,
// the quantity chooser, "Add to Cart", and a new showing for another listing's id.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "frontend/src/pages/catalogue/product_page.hpp"
#include "tests/component/pages/catalogue/catalogue_fixture.hpp"
#include "tests/component/pages/support/page_head.hpp"

using namespace catalogue_test;
using namespace std::chrono_literals;
using pages_test::scripted_server;

namespace {

// The endpoint the Add to Cart button posts to; none of the page loads use it.
constexpr const char* kCartItems = "/api/v1/cart/items";

class ProductPageTest : public CatalogueTest {
 protected:
  // Listing l1 with one review and no similar items unless a test says otherwise.
  void SetUp() override {
    // The base SetUp resets the server first; any answers scripted before that call would be
    // wiped.
    CatalogueTest::SetUp();
    answer_listing("l1", listing_detail("l1", "Blue Vase", 1999, "USD", "A tall vase."));
    scripted_server().on("GET", "/api/v1/reviews/listing/l1",
                         json_answer(Json::array({review("r1", 4, "2024-04-02T18:20:00Z")})));
    scripted_server().on("GET", "/api/v1/search/similar/l1", json_answer(Json::array()));
  }
  void answer_listing(const std::string& id, const Json& body) {
    scripted_server().on("GET", "/api/v1/listings/" + id, json_answer(body));
  }
  platform::testing::TestDom& dom() { return app_->dom(); }
};

TEST_F(ProductPageTest, ShowsTheListingWithItsChooserButtonAndPaymentMethods) {
  open("/listings/l1");
  // main holds the structured-data script first, then the page itself.
  const auto children = dom().get("main").children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0].tag(), "script");
  EXPECT_EQ(children[1].attr("class"), "product-page");

  // For this listing the gallery shows a placeholder and four empty thumbnail slots.
  EXPECT_EQ(dom().get(".product-gallery").html(),
            "<div class=\"product-gallery\"><div class=\"product-image-main\" aria-label=\"Product "
            "image\">📷</div><div class=\"product-thumbs\" role=\"list\" aria-label=\"Image "
            "thumbnails\"><div class=\"product-thumb\" role=\"listitem\"></div><div "
            "class=\"product-thumb\" role=\"listitem\"></div><div class=\"product-thumb\" "
            "role=\"listitem\"></div><div class=\"product-thumb\" role=\"listitem\"></div></div></div>");
  // The shop link is built from the listing's shop_id, here "shop-l1" as set by listing_detail.
  EXPECT_EQ(dom().get(".product-shop-link").html(),
            "<div class=\"product-shop-link\"><a href=\"/shops/shop-l1\">View Shop</a></div>");
  EXPECT_EQ(dom().text("h1.product-title"), "Blue Vase");
  EXPECT_EQ(dom().text(".product-price"), "$19.99");
  EXPECT_EQ(dom().text("p.product-description"), "A tall vase.");
  EXPECT_EQ(dom().get(".product-quantity").html(),
            "<div class=\"product-quantity\"><label class=\"qty-label\" for=\"product-qty\">"
            "Quantity</label><div class=\"qty-controls\" id=\"product-qty\"><button "
            "class=\"qty-btn\" aria-label=\"Decrease quantity\">-</button><span class=\"qty-value\" "
            "aria-live=\"polite\">1</span><button class=\"qty-btn\" aria-label=\"Increase "
            "quantity\">+</button></div></div>");
  EXPECT_EQ(dom().get(".product-actions").html(),
            "<div class=\"product-actions\"><button class=\"btn-primary-lg btn-add-cart\">Add to "
            "Cart</button></div>");
  EXPECT_EQ(dom().text(".payment-methods-info > h3"), "Payment Methods Accepted");
  EXPECT_EQ(dom().texts(".payment-tags > span"),
            (std::vector<std::string>{"Bitcoin", "Lightning", "Monero", "Ethereum", "Bank Transfer",
                                      "Escrow"}));
  EXPECT_FALSE(dom().exists(".alert-success"));
  EXPECT_FALSE(dom().exists(".toast"));
  // The sections follow the grid inside the page.
  const auto page = dom().get(".product-page").children();
  // The three children are the product grid, then reviews, then similar items.
  ASSERT_EQ(page.size(), 3u);
  EXPECT_EQ(page[1].attr("class"), "reviews-section");
  EXPECT_EQ(page[2].attr("aria-label"), "Similar items");

  const auto requests = scripted_server().requests();
  // These include at least the home page, listing, reviews and similar-items loads; the listing
  // itself is asked for only once.
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(requests_to("/api/v1/listings/l1").size(), 1u);
  for (const auto& request : requests) {
    // The visitor is signed out here, so no request may carry a token.
    EXPECT_FALSE(request.has_header("Authorization")) << request.target;
  }
}

TEST_F(ProductPageTest, DeclaresTheProductHeadCutToCharacters) {
  // 170 characters, the last 20 of them two bytes each: the cuts fall on characters.
  std::string description(150, 'a');
  for (int n = 0; n < 20; ++n) description += "é";
  std::string description_230 = description + std::string(60, 'b');
  // Quotes in the title check that head values are stored raw, not escaped.
  answer_listing("l1", listing_detail("l1", "Blue \"Vase\"", 1999, "USD", description_230));
  open("/listings/l1");

  // The description meta keeps the first 160 characters: 150 "a" and 10 "é". The og and twitter
  // descriptions keep 200: 150 "a", 20 "é" and 30 "b".
  std::string first_160(150, 'a');
  for (int n = 0; n < 10; ++n) first_160 += "é";
  std::string first_200 = description + std::string(30, 'b');
  const std::vector<pages_test::HeadAttrs> expected = {
      {{"rel", "stylesheet"}, {"href", "/style.css"}},
      {{"name", "description"}, {"content", first_160}},
      {{"property", "og:title"}, {"content", "Blue \"Vase\" - Quilora"}},
      {{"property", "og:description"}, {"content", first_200}},
      {{"property", "og:type"}, {"content", "product"}},
      {{"property", "og:url"}, {"content", "/listings/l1"}},
      {{"name", "twitter:card"}, {"content", "summary_large_image"}},
      {{"name", "twitter:title"}, {"content", "Blue \"Vase\" - Quilora"}},
      {{"name", "twitter:description"}, {"content", first_200}},
      {{"rel", "canonical"}, {"href", "/listings/l1"}},
  };
  EXPECT_EQ(dom().title(), "Blue \"Vase\" - Quilora");
  ASSERT_NO_FATAL_FAILURE(pages_test::expect_head(dom(), expected));
}

TEST_F(ProductPageTest, StructuredDataKeepsItsLayoutWithEveryValueEscaped) {
  // Quotes, a closing script tag, a backslash and non-ASCII text together exercise the escaping.
  answer_listing("l1", listing_detail("l1", "The \"Kyōto\" </script> Bowl", 1999, "EUR",
                                      "Say \"hi\" \\ to 茶碗"));
  open("/listings/l1");
  // In EUR the page shows the raw amount and code, while the structured data below still writes
  // the price as "19.99".
  EXPECT_EQ(dom().text(".product-price"), "1999 EUR");
  EXPECT_EQ(dom().text("p.product-description"), "Say \"hi\" \\ to 茶碗") << "quotes stay on the page";
  const std::string ld = dom().get("main > script[type=\"application/ld+json\"]").text();
  EXPECT_EQ(ld,
            "{\n"
            "            \"@context\": \"https://schema.org\",\n"
            "            \"@type\": \"Product\",\n"
            "            \"name\": \"The \\\"Kyōto\\\" \\u003c/script> Bowl\",\n"
            "            \"description\": \"Say 'hi' \\\\ to 茶碗\",\n"
            "            \"offers\": {\n"
            "                \"@type\": \"Offer\",\n"
            "                \"price\": \"19.99\",\n"
            "                \"priceCurrency\": \"EUR\",\n"
            "                \"availability\": \"https://schema.org/InStock\"\n"
            "            }\n"
            "        }");
  // Parsing the block back restores the exact title, so no part of the name is lost to escaping.
  const auto parsed = Json::parse(ld);
  EXPECT_EQ(parsed["name"], "The \"Kyōto\" </script> Bowl");
}

TEST_F(ProductPageTest, AFailedLoadShowsOnlyTheSpinnerWithoutHeadOrSections) {
  // The three failures are a 404, a 200 body lacking the listing's fields, and a dropped
  // connection.
  const CannedResponse failures[] = {
      CannedResponse::json(404, "{\"error\":\"listing not found\"}"),
      CannedResponse::json(200, "{\"id\":\"l1\"}"),
      CannedResponse::close_early(),
  };
  for (const CannedResponse& failure : failures) {
    // The reset also clears SetUp's reviews and similar-items answers, which is harmless because a
    // failed load never asks for them, as checked below.
    scripted_server().reset();
    scripted_server().on("GET", "/api/v1/listings/l1", failure);
    open("/listings/l1");
    // Only the loading spinner remains: a failed load never moves past it.
    EXPECT_EQ(dom().get("main").html(),
              "<main role=\"main\"><div class=\"spinner-container\" role=\"status\"><div class=\"spinner\" "
              "aria-hidden=\"true\"></div><p class=\"spinner-text\">Loading listing...</p></div></main>")
        << dom().get("main").html();
    EXPECT_EQ(dom().title(), std::nullopt);
    // The head keeps only the stylesheet; none of the product's meta is added.
    EXPECT_EQ(dom().head().nodes.size(), 1u) << "the stylesheet only";
    EXPECT_EQ(requests_to("/api/v1/listings/l1").size(), 1u) << "no retry";
    EXPECT_TRUE(requests_to("/api/v1/reviews/listing/l1").empty());
    EXPECT_TRUE(requests_to("/api/v1/search/similar/l1").empty());
  }
}

TEST_F(ProductPageTest, TheWindowWaitsForTheListing) {
  // The listing is held back by 600 ms so the in-flight state can be observed.
  scripted_server().on("GET", "/api/v1/listings/l1",
                       json_answer(listing_detail("l1", "Blue Vase", 1999, "USD", "d"))
                           .with_delay(600ms));
  open_unsettled("/listings/l1");
  ASSERT_TRUE(pump_until_requests(2));  // the home page's, then the listing's
  EXPECT_FALSE(dom().exists(".product-page"));
  EXPECT_FALSE(dom().exists("nav.navbar")) << "suspended: the window waits in one piece";
  app_->settle();
  EXPECT_TRUE(dom().exists("nav.navbar"));
  EXPECT_EQ(dom().text("h1.product-title"), "Blue Vase");
  // Once the listing answers, the whole window appears, sections included.
  EXPECT_TRUE(dom().exists(".reviews-section"));
}

// Down stops at 1 and up stops at the 32-bit maximum, so kMax stays kMax instead of wrapping.
TEST(QuantityStepsTest, StayWithinOneAndTheLargest32BitValue) {
  using quilora::pages::catalogue::quantity_down;
  using quilora::pages::catalogue::quantity_up;
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const struct {
    std::int32_t from, down, up;
  } cases[] = {{1, 1, 2}, {2, 1, 3}, {kMax - 1, kMax - 2, kMax}, {kMax, kMax - 1, kMax}};
  for (const auto& c : cases) {
    EXPECT_EQ(quantity_down(c.from), c.down) << c.from;
    EXPECT_EQ(quantity_up(c.from), c.up) << c.from;
  }
}

// The chooser takes no upper bound from the listing's quantity of 2 set by listing_detail.
TEST_F(ProductPageTest, TheChooserNeverGoesBelowOneAndPassesTheStock) {
  open("/listings/l1");
  dom().click("button[aria-label=\"Decrease quantity\"]");
  app_->settle();
  EXPECT_EQ(dom().text(".qty-value"), "1");
  // Three increases from 1 reach 4.
  for (int n = 0; n < 3; ++n) dom().click("button[aria-label=\"Increase quantity\"]");
  app_->settle();
  EXPECT_EQ(dom().text(".qty-value"), "4") << "past the stock of 2";
  dom().click("button[aria-label=\"Decrease quantity\"]");
  app_->settle();
  EXPECT_EQ(dom().text(".qty-value"), "3");
}

TEST_F(ProductPageTest, SignedOutAddToCartAsksToSignInAndSendsNothing) {
  open("/listings/l1");
  // Two rounds show that the toast comes back after being closed, and still nothing is sent.
  for (int round = 0; round < 2; ++round) {
    dom().click("button.btn-add-cart");
    app_->settle();
    EXPECT_EQ(dom().text(".toast-error .toast-text"), "Sign in to add items to cart") << round;
    dom().click("button.toast-close");
    app_->settle();
    EXPECT_FALSE(dom().exists(".toast"));
  }
  EXPECT_TRUE(requests_to(kCartItems).empty());
  EXPECT_FALSE(dom().exists(".alert-success"));
}

TEST_F(ProductPageTest, AddToCartSendsTheQuantityWithTheTokenThenShowsTheNotice) {
  sign_in_on_disk("tok-robin");
  // A 400 ms delay keeps the post in flight so the pending button can be inspected.
  scripted_server().on("POST", kCartItems, json_answer(Json{{"id", "cart-1"}}).with_delay(400ms));
  open("/listings/l1");
  // One increase makes the quantity 2, which the post must carry.
  dom().click("button[aria-label=\"Increase quantity\"]");
  app_->settle();
  const std::size_t before = scripted_server().request_count();
  dom().click("button.btn-add-cart");
  // Pumps until the post is recorded; settle() would wait through the whole delay.
  ASSERT_TRUE(pump_until_requests(before + 1));
  // The request can reach the server before the pass that shows "Adding..." has run.
  ASSERT_TRUE(platform::async::run_until(
      [&] { return dom().text("button.btn-add-cart") == "Adding..."; }, std::chrono::seconds(30)));
  EXPECT_EQ(dom().get("button.btn-add-cart").html(),
            "<button class=\"btn-primary-lg btn-add-cart\" disabled=\"\">Adding...</button>");
  // disabled is set as a property as well as rendered as an attribute.
  EXPECT_TRUE(dom().get("button.btn-add-cart").prop("disabled").has_value());
  app_->settle();

  const auto posts = requests_to(kCartItems);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].method, "POST");
  // The body carries the listing id and the chosen quantity; the token from disk goes in the
  // Authorization header.
  EXPECT_EQ(posts[0].body, "{\"listing_id\":\"l1\",\"quantity\":2}");
  EXPECT_EQ(posts[0].header("Authorization"), "Bearer tok-robin");
  EXPECT_EQ(dom().get(".alert-success").html(),
            "<div class=\"alert-success\" role=\"status\">Added to cart! <a href=\"/cart\">View "
            "Cart</a></div>");
  // After the answer, the button is back to its idle label and enabled.
  EXPECT_EQ(dom().text("button.btn-add-cart"), "Add to Cart");
  EXPECT_FALSE(dom().exists("button.btn-add-cart[disabled]"));
  EXPECT_FALSE(dom().exists(".toast"));
  // The notice takes no section's place: reviews and similar items are not mounted and asked again.
  EXPECT_EQ(requests_to("/api/v1/reviews/listing/l1").size(), 1u);
  EXPECT_EQ(requests_to("/api/v1/search/similar/l1").size(), 1u);
  // Loads never carry the token, signed in or not.
  for (const auto& request : scripted_server().requests()) {
    if (request.method == "GET") {
      EXPECT_FALSE(request.has_header("Authorization")) << request.target;
    }
  }
}

TEST_F(ProductPageTest, ASecondClickBeforeTheDisabledButtonReachesThePageSendsNothing) {
  sign_in_on_disk();
  scripted_server().on("POST", kCartItems, json_answer(Json{{"id", "cart-1"}}));
  open("/listings/l1");
  // The page has not had its frame yet: the button it shows is still enabled.
  dom().hold_batches();
  // Both clicks land while the page's updates are held, so the second one still finds an enabled
  // button.
  dom().click("button.btn-add-cart");
  dom().click("button.btn-add-cart");
  EXPECT_FALSE(dom().disabled("button.btn-add-cart"));
  // Waits until the post is recorded, with updates still held.
  ASSERT_TRUE(platform::async::run_until([&] { return !requests_to(kCartItems).empty(); },
                                         std::chrono::seconds(30)));
  dom().release_batches();
  app_->settle();
  // Only one post went out for the two clicks.
  EXPECT_EQ(requests_to(kCartItems).size(), 1u);
  EXPECT_TRUE(dom().exists(".alert-success"));

  // Once the answer is in, the button adds again.
  dom().click("button.btn-add-cart");
  app_->settle();
  // The count reaches 2 with this click.
  EXPECT_EQ(requests_to(kCartItems).size(), 2u);
}

TEST_F(ProductPageTest, AFailureAfterASuccessShowsTheErrorAndKeepsTheNotice) {
  sign_in_on_disk();
  scripted_server().on("POST", kCartItems, json_answer(Json{{"id", "cart-1"}}));
  open("/listings/l1");
  dom().click("button.btn-add-cart");
  app_->settle();
  ASSERT_TRUE(dom().exists(".alert-success"));

  // Scripting again replaces the success with a 422 for the next post.
  scripted_server().on("POST", kCartItems,
                       CannedResponse::json(422, "{\"error\":\"quantity exceeds stock\"}"));
  // The quantity goes to 2 before the failing add.
  dom().click("button[aria-label=\"Increase quantity\"]");
  dom().click("button.btn-add-cart");
  app_->settle();
  // The toast shows the status, its reason phrase and the raw body.
  EXPECT_EQ(dom().text(".toast-error .toast-text"),
            "HTTP 422 Unprocessable Content: {\"error\":\"quantity exceeds stock\"}");
  // The earlier success notice stays beside the error toast.
  EXPECT_TRUE(dom().exists(".alert-success"));
  EXPECT_EQ(dom().text(".qty-value"), "2") << "kept for another try";
  EXPECT_EQ(dom().text("button.btn-add-cart"), "Add to Cart");
}

TEST_F(ProductPageTest, AnotherListingsIdIsANewShowing) {
  sign_in_on_disk();
  // l1's similar items offer an l2 card, which is the link used to move to the other listing.
  scripted_server().on("GET", "/api/v1/search/similar/l1",
                       json_answer(Json::array({search_item("l2", "Green Bowl", 2500, "GBP")})));
  answer_listing("l2", listing_detail("l2", "Green Bowl", 2500, "GBP", "A bowl."));
  scripted_server().on("GET", "/api/v1/reviews/listing/l2", json_answer(Json::array()));
  scripted_server().on("GET", "/api/v1/search/similar/l2", json_answer(Json::array()));
  scripted_server().on("POST", kCartItems, json_answer(Json{{"id", "cart-1"}}));
  open("/listings/l1");
  // A quantity of 2 and a successful add, then a failing one, so both the notice and a toast are
  // showing before leaving.
  dom().click("button[aria-label=\"Increase quantity\"]");
  dom().click("button.btn-add-cart");
  app_->settle();
  ASSERT_TRUE(dom().exists(".alert-success"));
  scripted_server().on("POST", kCartItems, CannedResponse::json(500, "{\"error\":\"down\"}"));
  dom().click("button.btn-add-cart");
  app_->settle();
  ASSERT_TRUE(dom().exists(".toast"));

  dom().click("a.listing-card[href=\"/listings/l2\"]");
  app_->settle();
  EXPECT_EQ(dom().current_path(), "/listings/l2");
  EXPECT_EQ(dom().text("h1.product-title"), "Green Bowl");
  EXPECT_EQ(dom().title(), "Green Bowl - Quilora");
  // The quantity starts again from 1, and neither the notice nor the toast carries over to l2.
  EXPECT_EQ(dom().text(".qty-value"), "1");
  EXPECT_FALSE(dom().exists(".alert-success"));
  EXPECT_FALSE(dom().exists(".toast"));
  // l2's listing, reviews and similar items are each asked for once.
  EXPECT_EQ(requests_to("/api/v1/listings/l2").size(), 1u);
  EXPECT_EQ(requests_to("/api/v1/reviews/listing/l2").size(), 1u);
  EXPECT_EQ(requests_to("/api/v1/search/similar/l2").size(), 1u);
  EXPECT_EQ(dom().count(".reviews-section .review-card"), 3u) << "l2's sample reviews";

  scripted_server().on("POST", kCartItems, json_answer(Json{{"id", "cart-1"}}));
  dom().click("button.btn-add-cart");
  app_->settle();
  const auto posts = requests_to(kCartItems);
  // Two posts for l1 plus one for l2, the last with l2's id and the reset quantity of 1.
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[2].body, "{\"listing_id\":\"l2\",\"quantity\":1}");
}

}  // namespace
