/*
 * Five records and their JSON tables: summaries wrapped in a paged answer, a full listing that
 * adds status and a category to the summary's fields, and search hits with their own paged
 * wrapper. Each nests the shared Price table. The extern template block declares every reader that
 * records.cpp builds, including one for a bare array of search hits.
 */
#pragma once
// Listings as the catalogue reads them: pages of summaries, one listing, search hits.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/src/api/records/price.hpp"
#include "platform/json/describe.hpp"
#include "platform/json/read.hpp"

namespace quilora::api {

struct ListingSummary {
  std::string id;
  std::string shop_id;
  std::string title;
  std::string slug;
  Price price;
  std::string description;
  std::int32_t quantity = 0;

  bool operator==(const ListingSummary&) const = default;
};

// The counts are kept as the server sends them; nothing here checks that data.size() fits per_page
// or that page lies within total_pages.
struct PaginatedResponse {
  std::vector<ListingSummary> data;
  std::uint64_t page = 0;
  std::uint64_t per_page = 0;
  std::uint64_t total = 0;
  std::uint64_t total_pages = 0;

  bool operator==(const PaginatedResponse&) const = default;
};

// Repeats the first seven fields of ListingSummary but is read through its own table, so a field
// added to one struct must also be added to that struct's json_fields.
struct ListingDetail {
  std::string id;
  std::string shop_id;
  std::string title;
  std::string slug;
  Price price;
  std::string description;
  std::int32_t quantity = 0;
  std::string status;
  // The only ListingDetail key read with j::optional, so it may be absent; every other key in that
  // table is required.
  std::optional<std::string> category_id;

  bool operator==(const ListingDetail&) const = default;
};

// A search hit has no shop_id or quantity, unlike ListingSummary, and adds primary_image.
struct SearchResultItem {
  std::string id;
  std::string title;
  std::string slug;
  Price price;
  std::string description;
  std::string primary_image;  // empty when the server sends none

  bool operator==(const SearchResultItem&) const = default;
};

// One page of search hits; the server tells no total.
struct SearchResults {
  std::vector<SearchResultItem> results;
  std::uint64_t page = 0;
  std::uint64_t per_page = 0;

  bool operator==(const SearchResults&) const = default;
};

// Every key of this table is marked required.
constexpr auto json_fields(platform::json::Type<ListingSummary>) {
  namespace j = platform::json;
  using R = ListingSummary;
  return j::record("ListingSummary", j::required("id", &R::id), j::required("shop_id", &R::shop_id),
                   j::required("title", &R::title), j::required("slug", &R::slug),
                   j::required("price", &R::price), j::required("description", &R::description),
                   j::required("quantity", &R::quantity));
}

constexpr auto json_fields(platform::json::Type<PaginatedResponse>) {
  namespace j = platform::json;
  using R = PaginatedResponse;
  return j::record("PaginatedResponse", j::required("data", &R::data),
                   j::required("page", &R::page), j::required("per_page", &R::per_page),
                   j::required("total", &R::total), j::required("total_pages", &R::total_pages));
}

constexpr auto json_fields(platform::json::Type<ListingDetail>) {
  namespace j = platform::json;
  using R = ListingDetail;
  return j::record("ListingDetail", j::required("id", &R::id), j::required("shop_id", &R::shop_id),
                   j::required("title", &R::title), j::required("slug", &R::slug),
                   j::required("price", &R::price), j::required("description", &R::description),
                   j::required("quantity", &R::quantity), j::required("status", &R::status),
                   j::optional("category_id", &R::category_id));
}

// primary_image is the one with_default key, as in ShopListing's table.
constexpr auto json_fields(platform::json::Type<SearchResultItem>) {
  namespace j = platform::json;
  using R = SearchResultItem;
  return j::record("SearchResultItem", j::required("id", &R::id), j::required("title", &R::title),
                   j::required("slug", &R::slug), j::required("price", &R::price),
                   j::required("description", &R::description),
                   j::with_default("primary_image", &R::primary_image));
}

// Paging here has only page and per_page, so a caller cannot tell from this record how many pages
// remain.
constexpr auto json_fields(platform::json::Type<SearchResults>) {
  namespace j = platform::json;
  using R = SearchResults;
  return j::record("SearchResults", j::required("results", &R::results),
                   j::required("page", &R::page), j::required("per_page", &R::per_page));
}

}  // namespace quilora::api

extern template platform::Expected<quilora::api::ListingSummary, platform::json::ReadError>
platform::json::read<quilora::api::ListingSummary>(std::string_view);
extern template platform::Expected<quilora::api::PaginatedResponse, platform::json::ReadError>
platform::json::read<quilora::api::PaginatedResponse>(std::string_view);
extern template platform::Expected<quilora::api::ListingDetail, platform::json::ReadError>
platform::json::read<quilora::api::ListingDetail>(std::string_view);
extern template platform::Expected<quilora::api::SearchResultItem, platform::json::ReadError>
platform::json::read<quilora::api::SearchResultItem>(std::string_view);
// A bare JSON array of hits, without the SearchResults wrapper, has a reader of its own.
extern template platform::Expected<std::vector<quilora::api::SearchResultItem>,
                                   platform::json::ReadError>
platform::json::read<std::vector<quilora::api::SearchResultItem>>(std::string_view);
extern template platform::Expected<quilora::api::SearchResults, platform::json::ReadError>
platform::json::read<quilora::api::SearchResults>(std::string_view);
