/*
 * Builds the JSON shape of each kind of demo record, one function per shape, each returning a new
 * object of named fields. Shapes nest through price_json and listing_summary_json, so changing
 * either one changes every shape built on it. An absent optional text still writes its key, with
 * null as the value.
 */
#include "tools/mock_marketplace/demo/json_views.hpp"

namespace quilora::mock::demo {

namespace {

// An empty optional gives JSON null, not a missing key; a category with no description yields
// "description": null.
nlohmann::json optional_text(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace

// Every listing shape nests its price through here, so all of them share the same amount and
// currency object.
nlohmann::json price_json(const Money& price) {
  return {{"amount", price.amount}, {"currency", price.currency}};
}

nlohmann::json listing_summary_json(const Listing& listing) {
  return {{"id", listing.id},
          {"shop_id", listing.shop_id},
          {"title", listing.title},
          {"slug", listing.slug},
          {"price", price_json(listing.price)},
          {"description", listing.description},
          {"quantity", listing.quantity}};
}

// Starts from the summary and adds two keys, so a detail always holds every key of a summary.
nlohmann::json listing_detail_json(const Listing& listing) {
  nlohmann::json json = listing_summary_json(listing);
  json["status"] = listing.status;
  json["category_id"] = optional_text(listing.category_id);
  return json;
}

// Unlike the summary, it has primary_image and no shop_id or quantity.
nlohmann::json search_item_json(const Listing& listing) {
  return {{"id", listing.id},
          {"title", listing.title},
          {"slug", listing.slug},
          {"price", price_json(listing.price)},
          {"description", listing.description},
          {"primary_image", listing.primary_image}};
}

nlohmann::json shop_listing_json(const Listing& listing) {
  return {{"id", listing.id},
          {"title", listing.title},
          {"slug", listing.slug},
          {"price", price_json(listing.price)},
          {"primary_image", listing.primary_image}};
}

// The rating and active count are not fields of Shop; the caller works them out and passes them
// in.
nlohmann::json shop_detail_json(const Shop& shop, double average_rating,
                                std::int64_t active_listings) {
  return {{"id", shop.id},
          {"name", shop.name},
          {"slug", shop.slug},
          {"description", shop.description},
          {"owner_id", shop.owner_id},
          {"average_rating", average_rating},
          {"active_listings", active_listings}};
}

nlohmann::json review_json(const Review& review) {
  return {{"id", review.id},
          {"listing_id", review.listing_id},
          {"order_id", review.order_id},
          {"reviewer_id", review.reviewer_id},
          {"seller_id", review.seller_id},
          {"rating", review.rating},
          {"title", review.title},
          {"body", review.body},
          {"helpful_count", review.helpful_count},
          {"created_at", review.created_at}};
}

nlohmann::json category_json(const Category& category) {
  return {{"id", category.id},
          {"name", category.name},
          {"slug", category.slug},
          {"description", optional_text(category.description)}};
}

nlohmann::json user_summary_json(const User& user) {
  return {{"id", user.id},
          {"username", user.username},
          {"email", user.email},
          {"role", user.role},
          {"created_at", user.created_at}};
}

nlohmann::json message_json(const StoredMessage& message) {
  return {{"id", message.id},
          {"sender_id", message.sender_id},
          {"body", message.body},
          {"is_read", message.is_read},
          {"created_at", message.created_at}};
}

nlohmann::json site_content_json(const SiteContent& content) {
  return {{"hero_title", content.hero_title},
          {"hero_subtitle", content.hero_subtitle},
          {"featured_heading", content.featured_heading}};
}

// The token comes from the caller. display_name appears here but not in user_summary_json, which
// has email and created_at instead.
nlohmann::json auth_response_json(const std::string& token, const User& user) {
  return {{"token", token},
          {"user_id", user.id},
          {"username", user.username},
          {"display_name", user.display_name},
          {"role", user.role}};
}

}  // namespace quilora::mock::demo
