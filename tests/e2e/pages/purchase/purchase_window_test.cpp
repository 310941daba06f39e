// A buyer's road in the real window against the demo marketplace: sign in, a product page, its
// shop, two of the shop's listings put in the cart from their product pages, the cart (one line
// removed), the checkout and a placed order (and a second one, refused for the emptied cart);
// two clicks on "Place Order" within one frame; and the downloads page, whose download links go
// to the default browser at the marketplace's web site.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "site_settings.hpp"
#include "tests/e2e/bench/demo_window_test.hpp"
#include "tests/e2e/bench/stand_in_browser.hpp"


namespace {

class PurchaseWindow : public e2e::DemoWindowTest {
 protected:
  void SetUp() override {
    market_.set_request_log([this](std::string_view line) {
      std::lock_guard lock(log_mutex_);
      log_.emplace_back(line);
    });
    DemoWindowTest::SetUp();
    open_window(E2E_QUILORA_HOST, e2e::install_stand_in_browser);
  }

  // How many answered requests began with `start` ("POST /api/v1/checkout ").
  int logged_count(const std::string& start) {
    std::lock_guard lock(log_mutex_);
    int n = 0;
    for (const std::string& entry : log_) n += entry.starts_with(start);
    return n;
  }

  void fill_address() {
    type("input[placeholder=\"Full Name\"]", "Sam Ortiz");
    type("input[placeholder=\"Street Address\"]", "4 Press Row");
    type("input[placeholder=\"City\"]", "Leeds");
    type("input[placeholder=\"ZIP Code\"]", "LS1 4AP");
  }

  std::mutex log_mutex_;
  std::vector<std::string> log_;
};

TEST_F(PurchaseWindow, ABuyerGoesFromAProductThroughItsShopAndTheCartToAPlacedOrder) {
  sign_in("sam@quilora.test", "buyer-demo-pass");  // the demo data set's default; an empty cart
  ASSERT_TRUE(reads("nav.navbar a[href=\"/account\"]", "Sam Ortiz")) << window_->output();

  click("#main a.listing-card[href=\"/listings/sup-001\"]");
  ASSERT_TRUE(reads("h1.product-title", "Glass Seed Beads, Amber")) << window_->output();
  click(".product-shop-link a");
  ASSERT_TRUE(reads("h1.shop-name", "Atelier Supply Shelf")) << window_->output();
  EXPECT_TRUE(window_->wait_until("document.title === 'Atelier Supply Shelf - Quilora'"));

  // Two listings of the shop, each added from its product page.
  for (const char* id : {"sup-002", "sup-003"}) {
    click(std::string(".shop-page a.listing-card[href=\"/listings/") + id + "\"]");
    ASSERT_TRUE(shows(".product-page h1.product-title"));
    click("button.btn-add-cart");
    ASSERT_TRUE(shows(".alert-success a[href=\"/cart\"]")) << id << "\n" << window_->output();
    if (std::string(id) == "sup-002") {
      click(".product-shop-link a");
      ASSERT_TRUE(reads("h1.shop-name", "Atelier Supply Shelf"));
    }
  }

  click(".alert-success a[href=\"/cart\"]");
  ASSERT_TRUE(counts(".cart-item", 2));
  EXPECT_EQ(window_->eval("return [...document.querySelectorAll('.cart-item-title')].map(e => e.textContent);"),
            nlohmann::json({"Floss & Needle Set, Amber", "Merino Roving, Amber"}));
  EXPECT_TRUE(reads(".summary-total > span:last-child", "$21.92"));  // in US cents at the demo's rates
  click("button[aria-label=\"Remove Floss & Needle Set, Amber from cart\"]");
  ASSERT_TRUE(counts(".cart-item", 1));
  EXPECT_TRUE(reads(".cart-item-title", "Merino Roving, Amber"));
  EXPECT_TRUE(reads(".summary-total > span:last-child", "$16.19"));

  click(".cart-summary > button");
  ASSERT_TRUE(shows(".checkout-page form"));
  EXPECT_TRUE(window_->wait_until("document.title === 'Checkout - Quilora'"));
  fill_address();
  choose(".form-grid > select", "United Kingdom");
  click("input[aria-label=\"Escrow\"]");
  ASSERT_TRUE(window_->wait_until("document.querySelector('input[aria-label=\"Escrow\"]').checked"));
  click(".cart-summary > button");

  ASSERT_TRUE(reads(".toast-text", "Order placed! (refresh to view in Orders)")) << window_->output();
  EXPECT_TRUE(window_->wait_until("!document.querySelector('.cart-summary > button').disabled"));
  EXPECT_EQ(text(".cart-summary > button"), "Place Order");
  EXPECT_EQ(window_->eval("return document.querySelector('input[placeholder=\"City\"]').value;"),
            "Leeds");

  // The form still holds the order; a second click sends it, and the marketplace refuses it.
  click(".cart-summary > button");
  ASSERT_TRUE(window_->wait_until(
      "(document.querySelector('.toast-text') || {textContent: ''}).textContent.includes('cart is empty')"))
      << window_->output();
  EXPECT_EQ(logged_count("POST /api/v1/checkout "), 2);
  EXPECT_TRUE(window_->wait_until("!document.querySelector('.cart-summary > button').disabled"));

  click("nav.navbar a[href=\"/cart\"]");
  EXPECT_TRUE(reads(".empty-title", "Your cart is empty"));
}

TEST_F(PurchaseWindow, TwoClicksOnPlaceOrderWithinOneFramePlaceOneOrder) {
  sign_in("sam@quilora.test", "buyer-demo-pass");
  ASSERT_TRUE(reads("nav.navbar a[href=\"/account\"]", "Sam Ortiz")) << window_->output();
  click("#main a.listing-card[href=\"/listings/sup-001\"]");
  ASSERT_TRUE(reads("h1.product-title", "Glass Seed Beads, Amber")) << window_->output();
  click("button.btn-add-cart");
  ASSERT_TRUE(shows(".alert-success a[href=\"/cart\"]")) << window_->output();
  click(".alert-success a[href=\"/cart\"]");
  ASSERT_TRUE(counts(".cart-item", 1));
  click(".cart-summary > button");
  ASSERT_TRUE(shows(".checkout-page form"));
  fill_address();

  // Both clicks run in one script, so the page has no frame between them: the button the second
  // click meets is still enabled, and the form is submitted twice.
  EXPECT_EQ(window_->eval("const b = document.querySelector('.cart-summary > button');"
                          "b.click(); b.click(); return b.disabled;"),
            false);
  ASSERT_TRUE(reads(".toast-text", "Order placed! (refresh to view in Orders)")) << window_->output();
  EXPECT_TRUE(window_->wait_until("!document.querySelector('.cart-summary > button').disabled"));
  window_->settle();
  EXPECT_EQ(logged_count("POST /api/v1/checkout "), 1);
}

TEST_F(PurchaseWindow, DownloadLinksOpenTheWebSitesFilesInTheDefaultBrowser) {
  click("footer a[href=\"/downloads\"]");
  ASSERT_TRUE(shows(".dl-grid")) << window_->output();
  EXPECT_TRUE(window_->wait_until("document.title === 'Download the Quilora Desktop App - Quilora'"));
  EXPECT_EQ(window_->eval("return [...document.querySelectorAll('.dl-card')].map(c => c.className);"),
            nlohmann::json({"dl-card", "dl-card", "dl-card", "dl-card dl-recommended"}));

  click("a[aria-label=\"Download Quilora for Linux\"]");
  const std::string site = quilora::pages::site::kSiteUrl;
  EXPECT_EQ(e2e::opened_addresses(window_->scratch(), 1),
            site + "/downloads/quilora-linux-x86_64.AppImage\n");
  click(".dl-checksums a");
  EXPECT_EQ(e2e::opened_addresses(window_->scratch(), 2),
            site + "/downloads/quilora-linux-x86_64.AppImage\n" + site + "/downloads/SHA256SUMS\n");

  // The window stays on the downloads page.
  window_->settle();
  EXPECT_EQ(window_->eval("return [location.href, document.querySelectorAll('.dl-card').length];"),
            nlohmann::json({"quilora://app/", 4}));
}

}  // namespace
