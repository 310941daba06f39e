// A seller signs in, opens "my listings" from the account page, creates a made-to-order listing
// and finds it in the table after opening the page again, in the real window against the demo
// marketplace.

#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/bench/demo_window_test.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"

using namespace std::chrono_literals;

namespace {

constexpr const char* kTitle = "Speckled Jug (window test)";
constexpr const char* kRows = "document.querySelectorAll('table.admin-table tbody tr').length";

class AccountWindow : public e2e::DemoWindowTest {
 protected:
  void SetUp() override {
    DemoWindowTest::SetUp();
    open_window(E2E_QUILORA_HOST);
  }

  int rows() { return window_->eval("return " + std::string(kRows) + ";").get<int>(); }

  // From anywhere: the account page through the navigation bar, then its "My Listings" link.
  void open_my_listings() {
    click("nav.navbar a[href=\"/account\"]");
    ASSERT_TRUE(window_->wait_until("document.title === 'My Account - Quilora'"));
    click(".account-nav a[href=\"/account/listings\"]");
    ASSERT_TRUE(window_->wait_until("document.title === 'My Listings - Quilora' && " +
                                    std::string(kRows) + " > 0"))
        << window_->output();
  }
};

// What the demo stored for a listing's made-to-order flag, seen through a buyer's cart: "true",
// "false", or what went wrong.
std::string made_to_order_in_demo(const quilora::mock::DemoMarketplace& market,
                                  const std::string& listing_id) {
  httplib::Client client("127.0.0.1", market.port());
  const auto login = client.Post(
      "/api/v1/auth/login",
      nlohmann::json{{"email", "buyer@quilora.test"}, {"password", "buyer-demo-pass"}}.dump(),
      "application/json");
  if (!login || login->status != 200) return "sign-in failed";
  const httplib::Headers auth = {
      {"Authorization", "Bearer " + nlohmann::json::parse(login->body)["token"].get<std::string>()}};
  const auto added = client.Post("/api/v1/cart/items", auth,
                                 nlohmann::json{{"listing_id", listing_id}, {"quantity", 1}}.dump(),
                                 "application/json");
  if (!added) return "no answer to the cart request";
  if (added->status / 100 != 2) return "cart: " + std::to_string(added->status) + " " + added->body;
  const auto cart = nlohmann::json::parse(added->body);
  for (const auto& item : cart["items"]) {
    if (item["listing_id"] == listing_id) return item["is_made_to_order"].dump();
  }
  return "not in the cart: " + added->body;
}

TEST_F(AccountWindow, ASellerCreatesAMadeToOrderListingAndSeesItOnReopening) {
  sign_in("mira@quilora.test", "seller-demo-pass");  // the demo data set's default
  ASSERT_TRUE(window_->wait_until(
      "(document.querySelector('nav.navbar a[href=\"/account\"]') || {}).textContent === "
      "'Mira Okafor'"))
      << window_->output();

  open_my_listings();
  const int before = rows();

  click(".account-header > button");
  ASSERT_TRUE(shows("#listing-title"));
  type("#listing-title", kTitle);
  type("#listing-desc", "Wheel-thrown, speckled glaze.");
  type("#listing-price", "42.50");
  type("#listing-qty", "2");
  type("#listing-production", "5");
  click(".checkbox-label > input[type=\"checkbox\"]");  // a real click: the page's change event
  ASSERT_TRUE(window_->wait_until("document.querySelector('.checkbox-label > input').checked"));
  click(".form-actions button[type=\"submit\"]");

  // Created: the form closes without a message, and the table stays as it was loaded.
  ASSERT_TRUE(gone("#listing-title"))
      << window_->eval("return document.getElementById('main').innerHTML;").dump();
  EXPECT_FALSE(window_->eval("return document.querySelector('.toast') !== null;").get<bool>());
  EXPECT_EQ(rows(), before);

  // The demo lists newest first, so the new listing heads the table once the page is opened again.
  open_my_listings();
  ASSERT_TRUE(window_->wait_until(
      "(document.querySelector('table.admin-table tbody tr:first-child td') || {}).textContent === " +
      e2e::js_string(kTitle)));
  EXPECT_EQ(rows(), std::min(before + 1, 50));
  const auto last = window_->eval(
      "const cells = [...document.querySelectorAll('table.admin-table tbody tr:first-child td')];"
      "return {cells: cells.map(c => c.textContent),"
      "        href: cells[0].querySelector('a').getAttribute('href')};");
  EXPECT_EQ(last["cells"], nlohmann::json::array({kTitle, "$42.50", "published", "2"}));
  const std::string href = last["href"].get<std::string>();
  ASSERT_TRUE(href.starts_with("/listings/")) << href;

  // The box was ticked when the form was sent; the form reads the change event's value, which
  // the page must send as "true" or "false".
  EXPECT_EQ(made_to_order_in_demo(market_, href.substr(std::string("/listings/").size())), "true");
}

}  // namespace
