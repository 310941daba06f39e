#pragma once
// The demo marketplace's whole state: plain records held in vectors, in insertion order.
// Nothing here locks; DemoMarketplace serialises every access behind one mutex.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quilora::mock::demo {

struct Money {
  std::int64_t amount = 0;  // minor units of `currency`
  std::string currency;
};

struct User {
  std::string id;
  std::string username;
  std::string email;
  std::string display_name;
  std::string role;  // "buyer", "seller" or "admin"
  std::string password_salt;
  std::string password_hash;
  std::string created_at;
};

struct Shop {
  std::string id;
  std::string name;
  std::string slug;
  std::string description;
  std::string owner_id;
};

struct Category {
  std::string id;
  std::string name;
  std::string slug;
  std::optional<std::string> description;
};

struct Listing {
  std::string id;
  std::string shop_id;
  std::string title;
  std::string slug;
  Money price;
  std::string description;
  std::int32_t quantity = 0;
  std::string status;  // "active" or "sold_out"
  std::optional<std::string> category_id;
  bool is_made_to_order = false;
  std::int32_t production_time_hours = 0;
  std::string primary_image;
  std::string created_at;
};

struct Review {
  std::string id;
  std::string listing_id;
  std::string order_id;
  std::string reviewer_id;
  std::string seller_id;
  std::int32_t rating = 0;
  std::string title;
  std::string body;
  std::int64_t helpful_count = 0;
  std::string created_at;
  bool published = true;  // unpublished reviews wait for moderation
};

struct CartLine {
  std::string id;
  std::string listing_id;
  std::int32_t quantity = 0;
};

struct Cart {
  std::string id;
  std::vector<CartLine> lines;
};

struct Address {
  std::string full_name;
  std::string street;
  std::string city;
  std::string state;
  std::string zip;
  std::string country;
};

struct OrderLine {
  std::string listing_id;
  std::string title;
  Money price;
  std::int32_t quantity = 0;
};

struct Order {
  std::string id;
  std::string buyer_id;
  std::vector<OrderLine> lines;
  std::int64_t total_cents = 0;
  std::string payment_method;
  Address shipping_address;
  std::string status;
  std::string created_at;
};

struct StoredMessage {
  std::string id;
  std::string sender_id;
  std::string body;
  bool is_read = false;  // read by the participant who did not send it
  std::string created_at;
};

struct Conversation {
  std::string id;
  std::string user_a;
  std::string user_b;
  std::string subject;
  std::optional<std::string> listing_id;
  std::vector<StoredMessage> messages;
  // Still listed for its participants, but the thread itself is gone: opening it or replying
  // answers 404, as for a conversation removed after the list was fetched.
  bool withdrawn = false;
};

struct SiteContent {
  std::string hero_title;
  std::string hero_subtitle;
  std::string featured_heading;
};

struct MarketData {
  std::vector<User> users;
  std::vector<Shop> shops;
  std::vector<Category> categories;
  std::vector<Listing> listings;
  std::vector<Review> reviews;
  std::vector<Order> orders;
  std::vector<Conversation> conversations;
  std::map<std::string, Cart> carts;             // by user id
  std::map<std::string, std::string> sessions;   // token digest -> user id
  std::vector<std::string> featured;             // listing ids, in display order
  SiteContent content;
  std::map<std::string, std::uint64_t> id_counters;  // prefix -> last number issued

  // "lst" -> "lst-019": the next unused id of that kind.
  std::string next_id(const std::string& prefix);

  User* find_user(const std::string& id);
  Shop* find_shop(const std::string& id);
  Category* find_category(const std::string& id);
  Listing* find_listing(const std::string& id);
  Conversation* find_conversation(const std::string& id);
  Shop* shop_of_owner(const std::string& user_id);
};

// Current UTC time as "2024-05-02T10:15:00Z".
std::string utc_now();

}  // namespace quilora::mock::demo
