/*
 * Implements the catalogue reads as GETs that pass std::nullopt for the token every time. Paths
 * with an id go through get_by_id, which places the id as one segment and turns a rejected id into
 * the call's error. Query strings are put together by hand, with free text passed through
 * query_value.
 */
#include "frontend/src/api/catalogue.hpp"

#include "frontend/src/api/rest_client.hpp"
#include "frontend/src/api/url_parts.hpp"

namespace quilora::api {
namespace {

// GET of prefix + the id as one segment + suffix, without a token.
template <class T>
Task<ApiResult<T>> get_by_id(std::string prefix, std::string id, std::string suffix = {}) {
  auto segment = path_segment(id);
  // A rejected id returns path_segment's error without any request.
  if (!segment) co_return platform::unexpected(std::move(segment).error());
  co_return co_await api_get<T>(prefix + *segment + suffix, std::nullopt);
}

}  // namespace

Task<ApiResult<PaginatedResponse>> get_listings(std::uint64_t page, std::uint64_t per_page) {
  // page 2 and per_page 20 give "/api/v1/listings?page=2&per_page=20". Values are not checked, so
  // 0 is sent as is.
  return api_get<PaginatedResponse>(
      "/api/v1/listings?page=" + std::to_string(page) + "&per_page=" + std::to_string(per_page),
      std::nullopt);
}

Task<ApiResult<ListingDetail>> get_listing(std::string listing_id) {
  return get_by_id<ListingDetail>("/api/v1/listings/", std::move(listing_id));
}

Task<ApiResult<SearchResults>> search_listings(std::string q, std::uint64_t page,
                                               std::uint64_t per_page,
                                               std::optional<std::string> category,
                                               std::optional<std::int64_t> min_price,
                                               std::optional<std::int64_t> max_price) {
  // q is always present, even when empty, and is followed by page and per_page.
  std::string path = "/api/v1/search?q=" + query_value(q) + "&page=" + std::to_string(page) +
                     "&per_page=" + std::to_string(per_page);
  // The optional filters are appended only when set, always in the order category, min_price,
  // max_price.
  if (category) path += "&category=" + query_value(*category);
  // Prices are signed decimals, so a min_price of -5 is sent as "&min_price=-5", and nothing
  // checks that min is below max.
  if (min_price) path += "&min_price=" + std::to_string(*min_price);
  if (max_price) path += "&max_price=" + std::to_string(*max_price);
  return api_get<SearchResults>(std::move(path), std::nullopt);
}

Task<ApiResult<std::vector<SearchResultItem>>> get_similar_listings(std::string listing_id) {
  return get_by_id<std::vector<SearchResultItem>>("/api/v1/search/similar/", std::move(listing_id));
}

Task<ApiResult<std::vector<Review>>> get_listing_reviews(std::string listing_id) {
  return get_by_id<std::vector<Review>>("/api/v1/reviews/listing/", std::move(listing_id));
}

Task<ApiResult<ShopDetail>> get_shop(std::string shop_id) {
  return get_by_id<ShopDetail>("/api/v1/shops/", std::move(shop_id));
}

Task<ApiResult<std::vector<ShopListing>>> get_shop_listings(std::string shop_id) {
  // Reuses get_by_id with a suffix, so the id sits between "/api/v1/shops/" and "/listings".
  return get_by_id<std::vector<ShopListing>>("/api/v1/shops/", std::move(shop_id), "/listings");
}

Task<ApiResult<std::vector<Category>>> get_categories() {
  return api_get<std::vector<Category>>("/api/v1/categories", std::nullopt);
}

}  // namespace quilora::api
