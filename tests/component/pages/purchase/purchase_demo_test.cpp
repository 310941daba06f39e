// The shop, cart and checkout pages against the stateful demo marketplace: shops by id and by
// slug, a shop without listings, and a buyer's road from a cart of several lines to an order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/servers.hpp"

using pages_test::DataHome;
using pages_test::PageApp;

namespace {

// Runs against the stateful demo marketplace, so one step's result, such as a removed line or a
// placed order, changes what later steps see.
class PurchaseDemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pages_test::demo_server();  // before the frame's first request
    // The app is built only after the demo server is up.
    app_ = std::make_unique<PageApp>();
  }

  void sign_in(const std::string& email, const std::string& password) { app_->sign_in(email, password); }

  platform::testing::TestDom& dom() { return app_->dom(); }

  // Declared before `app_`, so it is built first and destroyed after the app.
  DataHome home_;
  std::unique_ptr<PageApp> app_;
};

TEST_F(PurchaseDemoTest, ShopsOpenByIdOrSlugAndAShopWithoutListingsShowsPlaceholders) {
  // The slug opens the same shop as its id, and the canonical link names the id form.
  app_->go("/shops/miras-clay-studio");
  EXPECT_EQ(dom().text("h1.shop-name"), "Mira's Clay Studio");
  EXPECT_EQ(dom().link_href("canonical"), "/shops/shop-001");
  // The "5 listings" in the stats agrees with the five titles in the grid.
  EXPECT_EQ(dom().text(".shop-stats > span"), "★ 4.5 (5 listings)");
  const auto titles = dom().texts(".listing-grid .listing-title");
  EXPECT_EQ(titles.size(), 5u);
  EXPECT_EQ(dom().attr(".listing-grid > a", "href"), "/listings/lst-001");

  // With zero listings, the grid still shows six placeholder cards, "Ceramic Piece 0" to "Ceramic
  // Piece 5".
  app_->go("/shops/shop-005");
  EXPECT_EQ(dom().text("h1.shop-name"), "Quinn Paper Works");
  EXPECT_EQ(dom().text(".shop-stats > span"), "★ 0 (0 listings)");
  EXPECT_EQ(dom().texts(".listing-title"),
            (std::vector<std::string>{"Ceramic Piece 0", "Ceramic Piece 1", "Ceramic Piece 2",
                                      "Ceramic Piece 3", "Ceramic Piece 4", "Ceramic Piece 5"}));

  // An unknown shop shows the not-found text and marks the page noindex.
  app_->go("/shops/no-such-shop");
  EXPECT_EQ(dom().text(".shop-page > p.text-muted"), "Shop not found or unavailable.");
  EXPECT_EQ(dom().meta("robots"), "noindex, follow");
}

TEST_F(PurchaseDemoTest, ABuyerRemovesALineAndPlacesTheOrderAfterOneRefusal) {
  app_->go("/cart");
  EXPECT_EQ(dom().text(".empty-title"), "Sign in to view your cart");

  // Signs in a demo account whose cart already holds four lines, including the same mug twice.
  sign_in("noor@quilora.test", "seller-demo-pass");
  app_->go("/cart");
  EXPECT_EQ(dom().texts(".cart-item-title"),
            (std::vector<std::string>{"Speckled Stoneware Mug", "Hand-Carved Oak Spoon Set",
                                      "Hand-Dyed Silk Scarf", "Speckled Stoneware Mug"}));
  EXPECT_EQ(dom().texts(".qty-value"), (std::vector<std::string>{"1", "2", "1", "2"}));
  EXPECT_EQ(dom().texts(".cart-item-price"),
            (std::vector<std::string>{"$32.00", "3400 EUR", "4500 GBP", "$32.00"}));
  // The count is of lines, not units: the quantities add up to 1+2+1+2 = 6, yet the label says 4.
  EXPECT_EQ(dom().texts(".summary-row > span")[0], "Subtotal (4 items)");

  dom().click("button[aria-label=\"Remove Hand-Dyed Silk Scarf from cart\"]");
  app_->settle();
  // The total comes from the lines left: 3 mugs × $32.00 = $96.00, plus 2 × 34.00 × 1.08 = $73.44,
  // giving $169.44.
  EXPECT_EQ(dom().texts(".cart-item-title"),
            (std::vector<std::string>{"Speckled Stoneware Mug", "Hand-Carved Oak Spoon Set",
                                      "Speckled Stoneware Mug"}));
  // 3 x $32.00 + 2 x 34.00 EUR at the demo's rate of 1.08.
  EXPECT_EQ(dom().texts(".summary-total > span"), (std::vector<std::string>{"Total", "$169.44"}));

  // The cart's summary button leads to /checkout.
  dom().click(".cart-summary > button");
  app_->settle();
  ASSERT_EQ(dom().current_path(), "/checkout");

  // Spaces fill a required field for the form, not for the marketplace.
  dom().input("input[placeholder=\"Full Name\"]", " ");
  dom().input("input[placeholder=\"Street Address\"]", "4 Press Row");
  dom().input("input[placeholder=\"City\"]", "Leeds");
  dom().input("input[placeholder=\"ZIP Code\"]", "LS1 4AP");
  dom().change(".form-grid > select", "United Kingdom");
  dom().click("input[aria-label=\"Escrow\"]");
  // The name " " passes the form's required check but is refused by the marketplace. The cart is
  // kept, so the next attempt can still succeed.
  dom().click(".cart-summary > button");
  app_->settle();
  EXPECT_EQ(dom().text(".toast-text"),
            "HTTP 422 Unprocessable Content: {\"error\":\"shipping_address.full_name is required\"}");

  // Only the name changes. The address, country and Escrow choice stay in the form from the
  // refused attempt.
  dom().input("input[placeholder=\"Full Name\"]", "Noor Quinn");
  dom().click(".cart-summary > button");
  app_->settle();
  EXPECT_EQ(dom().text(".toast-text"), "Order placed! (refresh to view in Orders)");
  EXPECT_FALSE(dom().get(".cart-summary > button").attr("disabled").has_value());

  // The form keeps the order; sent again, it meets the emptied cart.
  dom().click(".cart-summary > button");
  // The placed order emptied the demo cart, so the unchanged form is now refused for that reason.
  app_->settle();
  EXPECT_EQ(dom().text(".toast-text"), "HTTP 422 Unprocessable Content: {\"error\":\"cart is empty\"}");

  app_->go("/cart");
  // The cart page confirms the order consumed every line.
  EXPECT_EQ(dom().text(".empty-title"), "Your cart is empty");
}

}  // namespace
