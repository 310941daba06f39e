/*
 * Cart records as decoded from the server: a cart id, its lines and a total in cents, each line
 * carrying its listing, title, Price and quantity. The json_fields tables tie each member to its
 * JSON key for platform::json::read. The extern template declarations below keep every including
 * file from building its own reader, leaving that to records.cpp.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/src/api/records/price.hpp"
#include "platform/json/describe.hpp"
#include "platform/json/read.hpp"

namespace quilora::api {

struct CartItem {
  std::string id;
  std::string listing_id;
  std::string title;
  Price price;
  std::int32_t quantity = 0;
  std::string image_url;          // empty when the server sends none
  bool is_made_to_order = false;  // false when the server sends none

  bool operator==(const CartItem&) const = default;
};

struct CartResponse {
  std::string id;
  std::vector<CartItem> items;
  // A bare count, separate from the Prices of the lines; it carries no currency of its own, and
  // nothing here checks it against their sum.
  std::int64_t total_cents = 0;

  bool operator==(const CartResponse&) const = default;
};

// Only image_url and is_made_to_order are with_default entries; the five other keys are marked
// required.
constexpr auto json_fields(platform::json::Type<CartItem>) {
  namespace j = platform::json;
  using R = CartItem;
  return j::record("CartItem", j::required("id", &R::id), j::required("listing_id", &R::listing_id),
                   j::required("title", &R::title), j::required("price", &R::price),
                   j::required("quantity", &R::quantity),
                   j::with_default("image_url", &R::image_url),
                   j::with_default("is_made_to_order", &R::is_made_to_order));
}

constexpr auto json_fields(platform::json::Type<CartResponse>) {
  namespace j = platform::json;
  using R = CartResponse;
  return j::record("CartResponse", j::required("id", &R::id), j::required("items", &R::items),
                   j::required("total_cents", &R::total_cents));
}

}  // namespace quilora::api

extern template platform::Expected<quilora::api::CartItem, platform::json::ReadError>
platform::json::read<quilora::api::CartItem>(std::string_view);
extern template platform::Expected<quilora::api::CartResponse, platform::json::ReadError>
platform::json::read<quilora::api::CartResponse>(std::string_view);
