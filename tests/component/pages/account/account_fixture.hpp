/*
 * Fixture for the account page tests. SetUp clears the scripted marketplace, sign_in_at_start
 * plants a seller's session file in the fresh data folder, and open builds a new PageApp at a
 * path. A session planted before open is therefore the one that window starts with. listing_json
 * and page_json build response bodies, and requests_to filters what the server recorded.
 */
#pragma once
// The account pages' tests: the frame over a fresh data folder, signed in or not, against the
// scriptable marketplace.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/servers.hpp"

namespace account_test {

using pages_test::DataHome;
using pages_test::PageApp;
using pages_test::scripted_server;
using quilora::mock::CannedResponse;
using quilora::mock::RecordedRequest;

constexpr const char* kToken = "tok-seller-1";
constexpr const char* kListingsPath = "/api/v1/listings";

// shop defaults to shop-1, slug repeats id and the description is fixed.
inline std::string listing_json(const std::string& id, const std::string& title,
                                long long amount, const std::string& currency, int quantity,
                                const std::string& shop = "shop-1") {
  return nlohmann::json{{"id", id},
                        {"shop_id", shop},
                        {"title", title},
                        {"slug", id},
                        {"price", {{"amount", amount}, {"currency", currency}}},
                        {"description", "d"},
                        {"quantity", quantity}}
      .dump();
}

// total_pages rounds up: total 51 gives (51 + 49) / 50 = 2, and total 0 gives 0.
inline std::string page_json(const std::vector<std::string>& items, std::size_t total) {
  std::string data;
  for (const auto& item : items) data += (data.empty() ? "" : ",") + item;
  return "{\"data\":[" + data + "],\"page\":1,\"per_page\":50,\"total\":" +
         std::to_string(total) + ",\"total_pages\":" + std::to_string((total + 49) / 50) + "}";
}

class AccountPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { scripted_server().reset(); }

  void sign_in_at_start() {
    home_.write(home_.auth_file(),
                nlohmann::json{{"token", kToken},
                               {"user_id", "usr-9"},
                               {"username", "mira"},
                               {"display_name", "Mira"},
                               {"role", "seller"}}
                    .dump());
  }

  // Starts the window's content and opens `path`.
  PageApp& open(const std::string& path) {
    app_.reset();  // one window at a time
    app_ = std::make_unique<PageApp>();
    app_->go(path);
    return *app_;
  }

  // Keeps the recorded order and matches method and path exactly.
  std::vector<RecordedRequest> requests_to(const std::string& method, const std::string& path) {
    std::vector<RecordedRequest> out;
    for (auto& r : scripted_server().requests()) {
      if (r.method == method && r.path() == path) out.push_back(std::move(r));
    }
    return out;
  }

  // Declared before app_, so the window is destroyed while the data folder still exists.
  DataHome home_;
  std::unique_ptr<PageApp> app_;
};

}  // namespace account_test
