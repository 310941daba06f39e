#pragma once
// Shared pieces of the catalogue page tests: records as the marketplace writes them, a frame
// signed in or out over the scriptable marketplace, and short pumps that watch a run in flight.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/async/ui_loop.hpp"
#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/servers.hpp"

namespace catalogue_test {

using quilora::mock::CannedResponse;
using Json = nlohmann::ordered_json;

inline Json price(long long amount, const std::string& currency) {
  return Json{{"amount", amount}, {"currency", currency}};
}

inline Json listing_detail(const std::string& id, const std::string& title, long long amount,
                           const std::string& currency, const std::string& description) {
  return Json{{"id", id},
              {"shop_id", "shop-" + id},
              {"title", title},
              {"slug", id},
              {"price", price(amount, currency)},
              {"description", description},
              {"quantity", 2},
              {"status", "active"},
              {"category_id", "cat-1"}};
}

inline Json search_item(const std::string& id, const std::string& title, long long amount,
                        const std::string& currency, const std::string& image = "") {
  return Json{{"id", id},           {"title", title},       {"slug", id},
              {"price", price(amount, currency)}, {"description", "d"}, {"primary_image", image}};
}

inline Json review(const std::string& id, int rating, const std::string& created_at) {
  return Json{{"id", id},
              {"listing_id", "l1"},
              {"order_id", "o1"},
              {"reviewer_id", "reviewer-" + id},
              {"seller_id", "s1"},
              {"rating", rating},
              {"title", "Title " + id},
              {"body", "Body " + id},
              {"helpful_count", 0},
              {"created_at", created_at}};
}

inline Json results(const std::vector<Json>& items, int page = 1) {
  Json list = Json::array();
  for (const Json& item : items) list.push_back(item);
  return Json{{"results", list}, {"page", page}, {"per_page", 20}};
}

// n items "i1" ... "in", titled "Item 1" ...
inline Json many_results(int n) {
  std::vector<Json> items;
  for (int k = 1; k <= n; ++k) {
    items.push_back(search_item("i" + std::to_string(k), "Item " + std::to_string(k), 100 * k, "USD"));
  }
  return results(items);
}

inline CannedResponse json_answer(const Json& body, int status = 200) {
  return CannedResponse::json(status, body.dump());
}

// Pumps in short steps (a blocking wait would sleep through to the answer) until the server
// has seen n requests; bounded.
inline bool pump_until_requests(std::size_t n) {
  for (int i = 0; i < 4000 && pages_test::scripted_server().request_count() < n; ++i) {
    platform::async::run_for(std::chrono::milliseconds(5));
  }
  return pages_test::scripted_server().request_count() >= n;
}

// Requests whose path is `path`, in order.
inline std::vector<quilora::mock::RecordedRequest> requests_to(const std::string& path) {
  std::vector<quilora::mock::RecordedRequest> found;
  for (auto& request : pages_test::scripted_server().requests()) {
    if (request.path() == path) found.push_back(std::move(request));
  }
  return found;
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { pages_test::scripted_server().reset(); }

  void sign_in_on_disk(const std::string& token = "tok-robin") {
    home_.write(home_.auth_file(),
                "{\"token\":\"" + token +
                    "\",\"user_id\":\"usr-002\",\"username\":\"robin\",\"display_name\":\"Robin "
                    "Hale\",\"role\":\"buyer\"}");
  }

  // The frame at "/" (its home load answered 404), then moved to `path`.
  pages_test::PageApp& open(const std::string& path) {
    app_ = std::make_unique<pages_test::PageApp>();
    app_->go(path);
    return *app_;
  }

  // Like open, but returns right after the route changed, with the page's first run in flight.
  pages_test::PageApp& open_unsettled(const std::string& path) {
    app_ = std::make_unique<pages_test::PageApp>();
    app_->go_unsettled(path);
    return *app_;
  }

  pages_test::DataHome home_;
  std::unique_ptr<pages_test::PageApp> app_;
};

}  // namespace catalogue_test
