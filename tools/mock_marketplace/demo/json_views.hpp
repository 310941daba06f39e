/*
 * Declares the functions that turn each marketplace record into the JSON object sent on the wire,
 * each taking a record from market_data.hpp and returning the body an endpoint puts into its
 * Reply. shop_detail_json takes the average rating and the count of active listings from its
 * caller instead of working them out from the Shop.
 */
#pragma once
// The wire form of each record: exactly the keys the client's records name, nothing more.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/mock_marketplace/demo/market_data.hpp"

namespace quilora::mock::demo {

nlohmann::json price_json(const Money& price);
nlohmann::json listing_summary_json(const Listing& listing);
nlohmann::json listing_detail_json(const Listing& listing);
nlohmann::json search_item_json(const Listing& listing);
nlohmann::json shop_listing_json(const Listing& listing);
nlohmann::json shop_detail_json(const Shop& shop, double average_rating,
                                std::int64_t active_listings);
nlohmann::json review_json(const Review& review);
nlohmann::json category_json(const Category& category);
nlohmann::json user_summary_json(const User& user);
nlohmann::json message_json(const StoredMessage& message);
nlohmann::json site_content_json(const SiteContent& content);
nlohmann::json auth_response_json(const std::string& token, const User& user);

}  // namespace quilora::mock::demo
