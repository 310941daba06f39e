#pragma once
// One function per endpoint. The route table (routes.cpp) has already matched the path, checked
// the bearer token and the role, and parsed the body by the time a handler runs; the caller
// holds the data set's lock.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/mock_marketplace/demo/market_data.hpp"
#include "tools/mock_marketplace/demo/reply.hpp"

namespace quilora::mock::demo {

struct Call {
  std::vector<std::string> params;            // the ":id" segments, in path order
  std::map<std::string, std::string> query;
  nlohmann::json body = nlohmann::json::object();
  User* caller = nullptr;                     // set for endpoints that need a user
};

using Handler = Reply (*)(MarketData&, const Call&);

// Catalogue (catalog_endpoints.cpp)
Reply list_listings(MarketData& data, const Call& call);
Reply get_listing(MarketData& data, const Call& call);
Reply create_listing(MarketData& data, const Call& call);
Reply search_listings(MarketData& data, const Call& call);
Reply similar_listings(MarketData& data, const Call& call);
Reply listing_reviews(MarketData& data, const Call& call);
Reply get_shop(MarketData& data, const Call& call);
Reply shop_listings(MarketData& data, const Call& call);
Reply list_categories(MarketData& data, const Call& call);

// Accounts (account_endpoints.cpp)
Reply register_user(MarketData& data, const Call& call);
Reply login_user(MarketData& data, const Call& call);

// Cart and orders (cart_endpoints.cpp)
Reply get_cart(MarketData& data, const Call& call);
Reply add_to_cart(MarketData& data, const Call& call);
Reply remove_cart_item(MarketData& data, const Call& call);
Reply place_order(MarketData& data, const Call& call);
Reply list_orders(MarketData& data, const Call& call);

// Messages (message_endpoints.cpp)
Reply list_conversations(MarketData& data, const Call& call);
Reply get_conversation(MarketData& data, const Call& call);
Reply send_message(MarketData& data, const Call& call);

// Administration (admin_endpoints.cpp)
Reply dashboard_stats(MarketData& data, const Call& call);
Reply list_users(MarketData& data, const Call& call);
Reply seed_data(MarketData& data, const Call& call);
Reply create_category(MarketData& data, const Call& call);
Reply delete_category(MarketData& data, const Call& call);
Reply list_featured(MarketData& data, const Call& call);
Reply add_featured(MarketData& data, const Call& call);
Reply remove_featured(MarketData& data, const Call& call);
Reply get_site_content(MarketData& data, const Call& call);
Reply save_site_content(MarketData& data, const Call& call);

}  // namespace quilora::mock::demo
