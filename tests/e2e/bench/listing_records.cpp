/*
 * Builds the JSON body of a listings answer with `count` generated listings, all placed in one
 * page's `data` array. Its values are derived from the index. The envelope reports page 1,
 * per_page 8, total `count` and total_pages 1.
 */
#include "tests/e2e/bench/listing_records.hpp"

#include <utility>

#include <nlohmann/json.hpp>

namespace e2e {

std::string listings_answer(int count) {
  nlohmann::json data = nlohmann::json::array();
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    // For index i = 45 this gives id "listing-45", shop "shop-5" (45 % 40), amount 1845 USD and
    // quantity 4 (1 + 45 % 7). Shop ids cycle over 40 shops.
    data.push_back({{"id", "listing-" + n},
                    {"shop_id", "shop-" + std::to_string(i % 40)},
                    {"title", "Hand-thrown stoneware mug " + n},
                    {"slug", "hand-thrown-stoneware-mug-" + n},
                    {"price", {{"amount", 1800 + i % 5000}, {"currency", "USD"}}},
                    {"description", "A mug thrown on the wheel and glazed by hand."},
                    {"quantity", 1 + i % 7}});
  }
  return nlohmann::json{{"data", std::move(data)}, {"page", 1}, {"per_page", 8}, {"total", count}, {"total_pages", 1}}
      .dump();
}

}  // namespace e2e
