/*
 * Shop records: a shop's page header with its owner, average rating and active listing count, and
 * the compact card for each listing in a shop. ShopListing nests the shared Price table, and its
 * image key may be absent. Readers for one shop, one card and a list of cards are declared here
 * and built in records.cpp.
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

struct ShopDetail {
  std::string id;
  std::string name;
  std::string slug;
  std::string description;
  std::string owner_id;
  // A double read from the answer; no rounding or range is applied here.
  double average_rating = 0.0;
  // Counted by the server, not derived from any list of ShopListing read alongside it.
  std::int64_t active_listings = 0;

  bool operator==(const ShopDetail&) const = default;
};

// One listing card of a shop.
struct ShopListing {
  std::string id;
  std::string title;
  std::string slug;
  Price price;
  std::string primary_image;  // empty when the server sends none

  bool operator==(const ShopListing&) const = default;
};

constexpr auto json_fields(platform::json::Type<ShopDetail>) {
  namespace j = platform::json;
  using R = ShopDetail;
  return j::record("ShopDetail", j::required("id", &R::id), j::required("name", &R::name),
                   j::required("slug", &R::slug), j::required("description", &R::description),
                   j::required("owner_id", &R::owner_id),
                   j::required("average_rating", &R::average_rating),
                   j::required("active_listings", &R::active_listings));
}

// primary_image is the only key that may be absent; the other four are required.
constexpr auto json_fields(platform::json::Type<ShopListing>) {
  namespace j = platform::json;
  using R = ShopListing;
  return j::record("ShopListing", j::required("id", &R::id), j::required("title", &R::title),
                   j::required("slug", &R::slug), j::required("price", &R::price),
                   j::with_default("primary_image", &R::primary_image));
}

}  // namespace quilora::api

extern template platform::Expected<quilora::api::ShopDetail, platform::json::ReadError>
platform::json::read<quilora::api::ShopDetail>(std::string_view);
extern template platform::Expected<quilora::api::ShopListing, platform::json::ReadError>
platform::json::read<quilora::api::ShopListing>(std::string_view);
extern template platform::Expected<std::vector<quilora::api::ShopListing>,
                                   platform::json::ReadError>
platform::json::read<std::vector<quilora::api::ShopListing>>(std::string_view);
