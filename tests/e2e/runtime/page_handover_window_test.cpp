// Render batches of any size reach the real window's page, and a call that fails in the page
// brings the whole page back instead of leaving it blank.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/bench/page_driver.hpp"
#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

using e2e::js_string;
using nlohmann::json;
using quilora::mock::CannedResponse;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string listings_page(int count) {
  json data = json::array();
  for (int n = 0; n < count; ++n) {
    const std::string id = "l" + std::to_string(n);
    data.push_back({{"id", id},
                    {"shop_id", "s" + std::to_string(n % 97)},
                    {"title", "Bowl " + std::to_string(n)},
                    {"slug", id},
                    {"price", {{"amount", 1000 + n}, {"currency", "USD"}}},
                    {"description", "d"},
                    {"quantity", 1}});
  }
  return json{{"data", data}, {"page", 1}, {"per_page", 8}, {"total", count}, {"total_pages", 1}}.dump();
}

std::string cart_of(int lines) {
  json items = json::array();
  for (int n = 0; n < lines; ++n) {
    items.push_back({{"id", "c" + std::to_string(n)},
                     {"listing_id", "l" + std::to_string(n)},
                     {"title", "Spoon " + std::to_string(n)},
                     {"price", {{"amount", 250}, {"currency", "USD"}}},
                     {"quantity", 1}});
  }
  return json{{"id", "cart"}, {"items", items}, {"total_cents", 250 * lines}}.dump();
}

constexpr const char* kSession =
    R"({"token":"t","user_id":"u1","username":"sam","display_name":"Sam Ortiz","role":"buyer"})";

class PageHandoverWindow : public ::testing::Test, protected e2e::PageDriver {
 protected:
  void open(bool signed_in = false) {
    window_ = std::make_unique<e2e::WindowProcess>(e2e::WindowProcessOptions{
        .executable = E2E_QUILORA_HOST,
        .env = {{"API_URL", market_.base_url()}},
        .prepare =
            [signed_in](const fs::path& scratch) {
              if (!signed_in) return;
              fs::create_directories(scratch / "data" / "quilora");
              std::ofstream(scratch / "data" / "quilora" / "auth.json", std::ios::binary) << kSession;
            },
    });
    drive(*window_);
  }

  // The selector finds exactly n elements and the content is not hidden.
  bool shows_all(const std::string& selector, int n) {
    return window_->wait_until("document.querySelectorAll(" + js_string(selector) + ").length === " +
                                   std::to_string(n) + " && !document.getElementById('main').hidden",
                               120s);
  }

  quilora::mock::ScriptableServer market_;
  std::unique_ptr<e2e::WindowProcess> window_;
};

TEST_F(PageHandoverWindow, AHomePageOfThirtyThousandListingsShowsThemAll) {
  market_.on("GET", "/api/v1/listings", CannedResponse::json(200, listings_page(30000)));
  open();
  ASSERT_TRUE(shows_all("#main a.listing-card", 30000)) << window_->output();

  // Away and back: the listings load again and arrive while the page is live.
  click("nav.navbar a[href=\"/login\"]");
  ASSERT_TRUE(shows("#login-email"));
  ASSERT_TRUE(gone("#main a.listing-card"));
  click("nav.navbar a.logo");
  ASSERT_TRUE(shows_all("#main a.listing-card", 30000)) << window_->output();
  EXPECT_EQ(text("#main a.listing-card[href=\"/listings/l29999\"] .listing-title"), "Bowl 29999");
}

TEST_F(PageHandoverWindow, ACartOfTwentyThousandLinesShowsThemAll) {
  market_.on("GET", "/api/v1/listings", CannedResponse::json(200, listings_page(8)));
  market_.on("GET", "/api/v1/cart", CannedResponse::json(200, cart_of(20000)));
  open(/*signed_in=*/true);
  click("nav.navbar a[href=\"/cart\"]");
  ASSERT_TRUE(shows_all(".cart-item", 20000)) << window_->output();
  EXPECT_EQ(window_->eval("return document.querySelectorAll('.cart-item-title')[19999].textContent;"), "Spoon 19999");
}

// A call that fails in the page, or cannot run there at all, is followed by the whole page
// anew: a new document (the old one's marker is gone) with the content, head and theme once.
class FailedCallWindow : public PageHandoverWindow {
 protected:
  void SetUp() override {
    market_.on("GET", "/api/v1/listings", CannedResponse::json(200, listings_page(8)));
    open();
    ASSERT_TRUE(shows_all("#main a.listing-card", 8)) << window_->output();
    click("button.theme-toggle");
    ASSERT_TRUE(window_->wait_until("document.documentElement.getAttribute('data-theme') === 'dark'"));
  }

  // `breaks` spoils the page; the next call the program makes (opening the privacy page) fails.
  void expect_page_back_after(const std::string& breaks) {
    window_->eval("window.marker = 1; " + breaks + " return null;");
    click("footer a[href=\"/privacy\"]");
    ASSERT_TRUE(window_->wait_for_new_page("document.title === 'Privacy Policy - Quilora' && "
                           "document.querySelector('#main .legal-page') !== null && "
                           "!document.getElementById('main').hidden"))
        << window_->output();
    window_->settle();
    EXPECT_EQ(window_->eval(R"(return [document.documentElement.getAttribute('data-theme'),
                                       document.head.querySelectorAll('link[rel=stylesheet][href="/style.css"]').length,
                                       document.querySelectorAll('#main nav.navbar').length,
                                       document.querySelectorAll('#main .legal-page').length];)"),
              json::parse(R"(["dark", 1, 1, 1])"));
    // Later calls apply to the new page.
    click("nav.navbar a.logo");
    EXPECT_TRUE(shows_all("#main a.listing-card", 8)) << window_->output();
    EXPECT_TRUE(window_->wait_until("document.title === 'Quilora - Handmade Art & Crafts Marketplace'"));
  }
};

TEST_F(FailedCallWindow, ABatchThatThrowsInThePageBringsTheWholePageBack) {
  // The next JSON text the page reads throws, once: the batch fails while the page applies it.
  expect_page_back_after("const parse = JSON.parse;"
                         "JSON.parse = function () { JSON.parse = parse; throw new RangeError('spoiled'); };");
}

TEST_F(FailedCallWindow, ACallThatCannotRunInThePageBringsTheWholePageBack) {
  expect_page_back_after("window.__quilora = undefined;");
}

}  // namespace
