/*
 * Implements MarketData's id issuing and record lookups, and the UTC timestamp used for created_at
 * fields. Each lookup scans its vector in order and returns a pointer to the first match, or null.
 * That pointer stays valid only until the vector grows.
 */
#include "tools/mock_marketplace/demo/market_data.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace quilora::mock::demo {

namespace {

template <class T>
T* find_by_id(std::vector<T>& items, const std::string& id) {
  auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return item.id == id; });
  return it == items.end() ? nullptr : &*it;
}

}  // namespace

std::string MarketData::next_id(const std::string& prefix) {
  char number[24];
  // Each prefix has its own counter, starting from zero when unseen. "%03llu" pads to at least
  // three digits, so the 5th "msg" id is "msg-005" and the 1000th is "msg-1000".
  std::snprintf(number, sizeof number, "%03llu",
                static_cast<unsigned long long>(++id_counters[prefix]));
  return prefix + "-" + number;
}

User* MarketData::find_user(const std::string& id) { return find_by_id(users, id); }
Shop* MarketData::find_shop(const std::string& id) { return find_by_id(shops, id); }
Category* MarketData::find_category(const std::string& id) { return find_by_id(categories, id); }
Listing* MarketData::find_listing(const std::string& id) { return find_by_id(listings, id); }
Conversation* MarketData::find_conversation(const std::string& id) {
  return find_by_id(conversations, id);
}

// If a user owns several shops, this returns the first one in insertion order.
Shop* MarketData::shop_of_owner(const std::string& user_id) {
  auto it = std::find_if(shops.begin(), shops.end(),
                         [&](const Shop& shop) { return shop.owner_id == user_id; });
  return it == shops.end() ? nullptr : &*it;
}

std::string utc_now() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

}  // namespace quilora::mock::demo
