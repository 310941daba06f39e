// A buyer browses in the real window against the demo marketplace: a category tile from home,
// page 2 of a long category, a product added to the cart while signed in, a similar item as a
// new showing, and a search from the navigation bar with "&" in its text and a category filter.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/bench/demo_window_test.hpp"

using e2e::js_string;
using namespace std::chrono_literals;

namespace {

class CatalogueWindow : public e2e::DemoWindowTest {
 protected:
  void SetUp() override {
    market_.set_request_log([this](std::string_view line) {
      std::lock_guard lock(log_mutex_);
      log_.emplace_back(line);
    });
    DemoWindowTest::SetUp();
    open_window(E2E_QUILORA_HOST);
  }

  // How many answered requests began with `start` ("POST /api/v1/cart/items ").
  int logged_count(const std::string& start) {
    std::lock_guard lock(log_mutex_);
    int n = 0;
    for (const std::string& entry : log_) n += entry.starts_with(start);
    return n;
  }

  bool logged(const std::string& line) {
    std::lock_guard lock(log_mutex_);
    for (const std::string& entry : log_) {
      if (entry.find(line) != std::string::npos) return true;
    }
    return false;
  }

  void sign_in() {
    PageDriver::sign_in("buyer@quilora.test", "buyer-demo-pass");  // the demo data set's default
    ASSERT_TRUE(reads("nav.navbar a[href=\"/account\"]", "Robin Hale")) << window_->output();
    ASSERT_TRUE(shows("#main section.hero"));
  }

  std::mutex log_mutex_;
  std::vector<std::string> log_;
};

TEST_F(CatalogueWindow, ACategoryTileLeadsToAProductThatGoesIntoTheCart) {
  sign_in();
  click("a.category-card[href=\"/categories/supplies\"]");
  ASSERT_TRUE(reads("h1.page-title", "Category: supplies"));
  EXPECT_TRUE(window_->wait_until("document.title === 'supplies'"));
  ASSERT_TRUE(counts(".search-page a.listing-card", 25)) << "more than 20 in one answer";
  ASSERT_TRUE(shows("nav.pagination button[aria-label=\"Page 2\"]"));

  click("nav.pagination button[aria-label=\"Page 2\"]");
  ASSERT_TRUE(counts(".search-page a.listing-card", 24));
  EXPECT_TRUE(reads("nav.pagination button.page-current", "2"));

  click(".search-page a.listing-card");
  ASSERT_TRUE(shows(".product-page h1.product-title"));
  const std::string title = text("h1.product-title");
  EXPECT_TRUE(window_->wait_until("document.title === " + js_string(title + " - Quilora")));
  EXPECT_TRUE(shows(".reviews-section .review-card"));
  ASSERT_TRUE(shows("section[aria-label=\"Similar items\"] a.listing-card"));

  click("button[aria-label=\"Increase quantity\"]");
  ASSERT_TRUE(reads(".qty-value", "2"));
  click("button.btn-add-cart");
  ASSERT_TRUE(shows(".alert-success a[href=\"/cart\"]")) << window_->output();
  EXPECT_TRUE(logged("POST /api/v1/cart/items -> 200"));

  // A similar item is a new showing: its own listing, quantity 1, no notice.
  const std::string similar = text("section[aria-label=\"Similar items\"] a.listing-card .listing-title");
  click("section[aria-label=\"Similar items\"] a.listing-card");
  ASSERT_TRUE(reads("h1.product-title", similar));
  EXPECT_TRUE(reads(".qty-value", "1"));
  EXPECT_FALSE(window_->eval("return document.querySelector('.alert-success') !== null;"));
  EXPECT_TRUE(window_->wait_until("document.title === " + js_string(similar + " - Quilora")));
}

TEST_F(CatalogueWindow, TwoClicksOnAddToCartWithinOneFrameAddOnce) {
  sign_in();
  click("#main a.listing-card[href=\"/listings/sup-001\"]");
  ASSERT_TRUE(reads("h1.product-title", "Glass Seed Beads, Amber")) << window_->output();
  // Both clicks run in one script, so the page has no frame between them: the button the second
  // click meets is still enabled.
  EXPECT_EQ(window_->eval("const b = document.querySelector('button.btn-add-cart');"
                          "b.click(); b.click(); return b.disabled;"),
            false);
  ASSERT_TRUE(shows(".alert-success a[href=\"/cart\"]")) << window_->output();
  EXPECT_TRUE(window_->wait_until("!document.querySelector('button.btn-add-cart').disabled"));
  window_->settle();
  EXPECT_EQ(logged_count("POST /api/v1/cart/items "), 1);

  // Robin's cart held one other line already.
  click(".alert-success a[href=\"/cart\"]");
  ASSERT_TRUE(counts(".cart-item", 2)) << window_->output();
  EXPECT_TRUE(window_->wait_until(
      "[...document.querySelectorAll('.cart-item')].some(i => "
      "i.querySelector('.cart-item-title').textContent === 'Glass Seed Beads, Amber' && "
      "i.querySelector('.qty-value').textContent === '1')"));
}

TEST_F(CatalogueWindow, ASearchWithAnAmpersandAndACategoryFindsWhatWasTyped) {
  type("nav.navbar input.search-input", "floss & needle");
  window_->eval("document.querySelector('nav.navbar form').requestSubmit(); return null;");
  ASSERT_TRUE(reads("h1.page-title", "Results for: floss & needle")) << window_->output();
  EXPECT_TRUE(window_->wait_until("document.title === 'Search: floss & needle - Quilora'"));
  ASSERT_TRUE(counts(".search-results a.listing-card", 6));

  click("input[aria-label=\"Supplies\"]");
  ASSERT_TRUE(window_->wait_until("document.querySelector('input[aria-label=\"Supplies\"]').checked"));
  EXPECT_TRUE(counts(".search-results a.listing-card", 6));
  EXPECT_TRUE(window_->wait_until(
      "[...document.querySelectorAll('.search-results .listing-title')]"
      ".every(t => t.textContent.startsWith('Floss & Needle Set'))"));

  click("input[aria-label=\"Glass Art\"]");
  ASSERT_TRUE(shows(".search-results .empty-state"));
  EXPECT_TRUE(reads(".empty-title", "No results found"));
  EXPECT_TRUE(counts(".search-results a.listing-card", 8));  // the placeholders
}

}  // namespace
