/*
 * Implements the administration calls over the rest client. The four reads share admin_read, which
 * asks admin_token for a token and, when there is none, returns no value without sending. A failed
 * request also becomes no value. The two deletes share delete_by_id, and every write returns the
 * full ApiResult.
 */
#include "frontend/src/api/admin.hpp"

#include "frontend/src/api/token_rules.hpp"
#include "frontend/src/api/url_parts.hpp"

namespace quilora::api {
namespace {

template <class T>
Task<std::optional<T>> admin_read(std::optional<AuthState> auth, std::string path) {
  // When admin_token yields nothing, the coroutine ends here and no request is made.
  auto token = admin_token(auth);
  if (!token) co_return std::nullopt;
  co_return ok_or_none(co_await api_get<T>(std::move(path), std::move(token)));
}

// The segment is appended straight after prefix, so each prefix passed in ends with a slash. An id
// that path_segment rejects becomes the error, and nothing is sent.
Task<ApiResult<JsonValue>> delete_by_id(std::string token, std::string prefix, std::string id) {
  auto segment = path_segment(id);
  if (!segment) co_return platform::unexpected(std::move(segment).error());
  co_return co_await api_delete(prefix + *segment, std::move(token));
}

}  // namespace

Task<std::optional<DashboardStats>> get_dashboard_stats(std::optional<AuthState> auth) {
  return admin_read<DashboardStats>(std::move(auth), "/api/v1/admin/dashboard");
}

Task<std::optional<std::vector<UserSummary>>> get_admin_users(std::optional<AuthState> auth) {
  return admin_read<std::vector<UserSummary>>(std::move(auth), "/api/v1/admin/users");
}

Task<std::optional<std::vector<std::string>>> get_featured(std::optional<AuthState> auth) {
  return admin_read<std::vector<std::string>>(std::move(auth), "/api/v1/admin/featured");
}

Task<std::optional<SiteContent>> get_site_content(std::optional<AuthState> auth) {
  return admin_read<SiteContent>(std::move(auth), "/api/v1/admin/content");
}

Task<ApiResult<JsonValue>> seed_data(std::string token) {
  // Posts an empty JSON object; the request carries no options.
  return api_post("/api/v1/admin/seed", JsonValue::object(), std::move(token));
}

Task<ApiResult<JsonValue>> create_category(std::string token, std::string name, std::string slug,
                                           std::optional<std::string> description) {
  JsonValue body = JsonValue::object();
  body["name"] = std::move(name);
  body["slug"] = std::move(slug);
  // An absent description is sent as JSON null, so the key is always present.
  body["description"] = description ? JsonValue(*description) : JsonValue(nullptr);
  return api_post("/api/v1/admin/categories", std::move(body), std::move(token));
}

Task<ApiResult<JsonValue>> delete_category(std::string token, std::string category_id) {
  return delete_by_id(std::move(token), "/api/v1/admin/categories/", std::move(category_id));
}

Task<ApiResult<JsonValue>> add_featured(std::string token, std::string listing_id) {
  JsonValue body = JsonValue::object();
  body["listing_id"] = std::move(listing_id);
  // Adding puts the listing id in the JSON body, while remove_featured puts it in the path through
  // delete_by_id.
  return api_post("/api/v1/admin/featured", std::move(body), std::move(token));
}

Task<ApiResult<JsonValue>> remove_featured(std::string token, std::string listing_id) {
  return delete_by_id(std::move(token), "/api/v1/admin/featured/", std::move(listing_id));
}

Task<ApiResult<JsonValue>> save_site_content(std::string token, std::string hero_title,
                                             std::string hero_subtitle,
                                             std::string featured_heading) {
  JsonValue body = JsonValue::object();
  body["hero_title"] = std::move(hero_title);
  body["hero_subtitle"] = std::move(hero_subtitle);
  body["featured_heading"] = std::move(featured_heading);
  // Uses PUT with all three texts, so each save replaces the whole of SiteContent's three fields.
  return api_put("/api/v1/admin/content", std::move(body), std::move(token));
}

}  // namespace quilora::api
