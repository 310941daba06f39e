/*
 * A product review record and its JSON table, in which all ten keys are required. Readers for one
 * review and for a JSON array of them are declared here and built in records.cpp.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/describe.hpp"
#include "platform/json/read.hpp"

namespace quilora::api {

struct Review {
  std::string id;
  std::string listing_id;
  // Ties the review to an order as well as to a listing and a seller.
  std::string order_id;
  std::string reviewer_id;
  std::string seller_id;
  // Read as given: nothing here limits rating to a star range, so a display must not assume one.
  std::int32_t rating = 0;  // stars
  std::string title;
  std::string body;
  // A wider 64-bit count than rating, kept as sent.
  std::int64_t helpful_count = 0;
  std::string created_at;  // as the server wrote it

  bool operator==(const Review&) const = default;
};

constexpr auto json_fields(platform::json::Type<Review>) {
  namespace j = platform::json;
  using R = Review;
  return j::record("Review", j::required("id", &R::id), j::required("listing_id", &R::listing_id),
                   j::required("order_id", &R::order_id),
                   j::required("reviewer_id", &R::reviewer_id),
                   j::required("seller_id", &R::seller_id), j::required("rating", &R::rating),
                   j::required("title", &R::title), j::required("body", &R::body),
                   j::required("helpful_count", &R::helpful_count),
                   j::required("created_at", &R::created_at));
}

}  // namespace quilora::api

extern template platform::Expected<quilora::api::Review, platform::json::ReadError>
platform::json::read<quilora::api::Review>(std::string_view);
extern template platform::Expected<std::vector<quilora::api::Review>, platform::json::ReadError>
platform::json::read<std::vector<quilora::api::Review>>(std::string_view);
