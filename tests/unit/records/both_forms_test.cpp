// Every record reads the same from its object form and from its array form.

#include <gtest/gtest.h>

#include <string_view>

#include "frontend/src/api/records/records.hpp"

namespace {

using namespace quilora::api;
using platform::json::read;

// Reads the same value from both encodings and compares each result with `expected`. A failed read
// stops the helper through `ASSERT`, so when the object form fails the array form is not checked.
template <class T>
void expect_both_forms(std::string_view object, std::string_view array, const T& expected) {
  for (const std::string_view text : {object, array}) {
    auto value = read<T>(text);
    // The read error's message is printed next to the input that failed.
    ASSERT_TRUE(value) << text << "\n" << value.error().message;
    EXPECT_EQ(*value, expected) << text;
  }
}

// Amount 1999, currency "USD". It is shared by every record below that has a price.
const Price kUsd{1999, "USD"};

TEST(BothForms, Listings) {
  // The object form lists its keys in a different order from the array, while the array form is
  // positional: amount first, then currency. Both read as `kUsd`.
  expect_both_forms<Price>(R"({"currency":"USD","amount":1999})", R"([1999,"USD"])", kUsd);

  const ListingSummary summary{"l1", "s1", "Mug", "mug", kUsd, "A mug", 3};
  // The object form nests the price as an object, while the array form nests it as an array.
  expect_both_forms(
      R"({"id":"l1","shop_id":"s1","title":"Mug","slug":"mug","price":{"amount":1999,"currency":"USD"},
          "description":"A mug","quantity":3})",
      R"(["l1","s1","Mug","mug",[1999,"USD"],"A mug",3])", summary);

  // Both forms carry the summaries in array form, so a record in array form can sit inside an
  // object-form record.
  expect_both_forms(
      R"({"data":[["l1","s1","Mug","mug",[1999,"USD"],"A mug",3]],"page":1,"per_page":8,"total":1,"total_pages":1})",
      R"([[["l1","s1","Mug","mug",[1999,"USD"],"A mug",3]],1,8,1,1])",
      PaginatedResponse{{summary}, 1, 8, 1, 1});

  // In this object form, `price` is given in its array form.
  expect_both_forms(
      R"({"id":"l1","shop_id":"s1","title":"Mug","slug":"mug","price":[1999,"USD"],"description":"A mug",
          "quantity":3,"status":"active","category_id":"c1"})",
      R"(["l1","s1","Mug","mug",[1999,"USD"],"A mug",3,"active","c1"])",
      ListingDetail{"l1", "s1", "Mug", "mug", kUsd, "A mug", 3, "active", "c1"});

  const SearchResultItem hit{"l1", "Mug", "mug", kUsd, "A mug", "m.png"};
  expect_both_forms(
      R"({"id":"l1","title":"Mug","slug":"mug","price":[1999,"USD"],"description":"A mug","primary_image":"m.png"})",
      R"(["l1","Mug","mug",[1999,"USD"],"A mug","m.png"])", hit);
  // A two-element results array with page 2 and `per_page` 20, in both forms.
  expect_both_forms(R"({"results":[["l1","Mug","mug",[1999,"USD"],"A mug","m.png"]],"page":2,"per_page":20})",
                    R"([[["l1","Mug","mug",[1999,"USD"],"A mug","m.png"]],2,20])",
                    SearchResults{{hit}, 2, 20});
}

TEST(BothForms, ShopsAndReviews) {
  // `average_rating` is a fraction, and 4.5 must come out equal in both forms.
  expect_both_forms(
      R"({"id":"s1","name":"Clay","slug":"clay","description":"Pots","owner_id":"u1","average_rating":4.5,"active_listings":12})",
      R"(["s1","Clay","clay","Pots","u1",4.5,12])",
      ShopDetail{"s1", "Clay", "clay", "Pots", "u1", 4.5, 12});
  expect_both_forms(R"({"id":"l1","title":"Mug","slug":"mug","price":[1999,"USD"],"primary_image":"m.png"})",
                    R"(["l1","Mug","mug",[1999,"USD"],"m.png"])",
                    ShopListing{"l1", "Mug", "mug", kUsd, "m.png"});
  expect_both_forms(
      R"({"id":"r1","listing_id":"l1","order_id":"o1","reviewer_id":"u2","seller_id":"u1","rating":5,
          "title":"Great","body":"Loved it","helpful_count":4,"created_at":"2024-05-01T10:00:00Z"})",
      R"(["r1","l1","o1","u2","u1",5,"Great","Loved it",4,"2024-05-01T10:00:00Z"])",
      Review{"r1", "l1", "o1", "u2", "u1", 5, "Great", "Loved it", 4, "2024-05-01T10:00:00Z"});
}

TEST(BothForms, CartAndMessages) {
  const CartItem item{"i1", "l1", "Mug", kUsd, 2, "m.png", true};
  expect_both_forms(
      R"({"id":"i1","listing_id":"l1","title":"Mug","price":[1999,"USD"],"quantity":2,"image_url":"m.png","is_made_to_order":true})",
      R"(["i1","l1","Mug",[1999,"USD"],2,"m.png",true])", item);
  // `total_cents` 3998 is just the expected value here. The reader does not compute it from the
  // items.
  expect_both_forms(R"({"id":"c1","items":[["i1","l1","Mug",[1999,"USD"],2,"m.png",true]],"total_cents":3998})",
                    R"(["c1",[["i1","l1","Mug",[1999,"USD"],2,"m.png",true]],3998])",
                    CartResponse{"c1", {item}, 3998});

  const Message message{"m1", "u1", "Hello", false, "yesterday"};
  expect_both_forms(R"({"id":"m1","sender_id":"u1","body":"Hello","is_read":false,"created_at":"yesterday"})",
                    R"(["m1","u1","Hello",false,"yesterday"])", message);
  expect_both_forms(
      R"({"id":"v1","other_user_id":"u2","subject":"Mug","listing_id":"l1","last_message_at":"now","last_message":"Hi","unread_count":2})",
      R"(["v1","u2","Mug","l1","now","Hi",2])",
      Conversation{"v1", "u2", "Mug", "l1", "now", "Hi", 2});
  // JSON `null` for `listing_id` must read as an empty optional in both forms.
  expect_both_forms(
      R"({"id":"v1","other_user_id":"u2","subject":"Mug","listing_id":null,"last_message_at":"now","messages":[["m1","u1","Hello",false,"yesterday"]]})",
      R"(["v1","u2","Mug",null,"now",[["m1","u1","Hello",false,"yesterday"]]])",
      ConversationDetail{"v1", "u2", "Mug", std::nullopt, "now", {message}});
}

TEST(BothForms, SignInAndAdministration) {
  // The object keys are in a different order from the array, whose order is token, user_id,
  // username, display_name, role.
  expect_both_forms(R"({"role":"admin","token":"t","username":"ann","user_id":"u1","display_name":"Ann"})",
                    R"(["t","u1","ann","Ann","admin"])", AuthState{"t", "u1", "ann", "Ann", "admin"});
  expect_both_forms(R"({"token":"t","user_id":"u1","username":"ann","display_name":"Ann","role":"buyer"})",
                    R"(["t","u1","ann","Ann","buyer"])",
                    AuthResponse{"t", "u1", "ann", "Ann", "buyer"});
  // Counts and a revenue total, all whole numbers, listed positionally in the array form.
  expect_both_forms(
      R"({"total_users":1234,"total_listings":56,"total_orders":7,"pending_reviews":3,"total_revenue_cents":452100})",
      R"([1234,56,7,3,452100])", DashboardStats{1234, 56, 7, 3, 452100});
  expect_both_forms(R"({"id":"u1","username":"ann","email":"a@x","role":"admin","created_at":"2024"})",
                    R"(["u1","ann","a@x","admin","2024"])",
                    UserSummary{"u1", "ann", "a@x", "admin", "2024"});
  expect_both_forms(R"({"id":"c1","name":"Pottery","slug":"pottery","description":"Clay things"})",
                    R"(["c1","Pottery","pottery","Clay things"])",
                    Category{"c1", "Pottery", "pottery", "Clay things"});
  expect_both_forms(R"({"hero_title":"Hand made","hero_subtitle":"By people","featured_heading":"Picks"})",
                    R"(["Hand made","By people","Picks"])",
                    SiteContent{"Hand made", "By people", "Picks"});
}

}  // namespace
