/*
 * Declares the catalogue reads. Each returns an ApiResult, so a failure reaches the caller as an
 * ApiError text instead of being dropped to no value.
 */
#pragma once
// Catalogue reads; none sends a token.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/src/api/api_error.hpp"
#include "frontend/src/api/records/records.hpp"
#include "platform/async/task.hpp"

namespace quilora::api {

using platform::async::Task;

// page and per_page go out as unchecked decimals.
Task<ApiResult<PaginatedResponse>> get_listings(std::uint64_t page, std::uint64_t per_page);
Task<ApiResult<ListingDetail>> get_listing(std::string listing_id);
// q and category go out as query values: "rock & roll" stays one q.
Task<ApiResult<SearchResults>> search_listings(std::string q, std::uint64_t page,
                                               std::uint64_t per_page,
                                               std::optional<std::string> category,
                                               std::optional<std::int64_t> min_price,
                                               std::optional<std::int64_t> max_price);
// For this and the other id-taking reads, an id that path_segment rejects fails without a request.
Task<ApiResult<std::vector<SearchResultItem>>> get_similar_listings(std::string listing_id);
Task<ApiResult<std::vector<Review>>> get_listing_reviews(std::string listing_id);
Task<ApiResult<ShopDetail>> get_shop(std::string shop_id);
Task<ApiResult<std::vector<ShopListing>>> get_shop_listings(std::string shop_id);
Task<ApiResult<std::vector<Category>>> get_categories();

}  // namespace quilora::api
