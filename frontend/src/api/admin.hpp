#pragma once
// Administration calls. The reads go out only for a sign-in state whose role is exactly
// "admin" (else no request, no value); the writes send whatever token they are given and
// the server decides.

#include <optional>
#include <string>
#include <vector>

#include "frontend/src/api/api_error.hpp"
#include "frontend/src/api/records/records.hpp"
#include "frontend/src/api/rest_client.hpp"
#include "platform/async/task.hpp"

namespace quilora::api {

using platform::async::Task;

Task<std::optional<DashboardStats>> get_dashboard_stats(std::optional<AuthState> auth);
Task<std::optional<std::vector<UserSummary>>> get_admin_users(std::optional<AuthState> auth);
Task<std::optional<std::vector<std::string>>> get_featured(std::optional<AuthState> auth);
Task<std::optional<SiteContent>> get_site_content(std::optional<AuthState> auth);

Task<ApiResult<JsonValue>> seed_data(std::string token);
Task<ApiResult<JsonValue>> create_category(std::string token, std::string name, std::string slug,
                                           std::optional<std::string> description);
Task<ApiResult<JsonValue>> delete_category(std::string token, std::string category_id);
Task<ApiResult<JsonValue>> add_featured(std::string token, std::string listing_id);
Task<ApiResult<JsonValue>> remove_featured(std::string token, std::string listing_id);
Task<ApiResult<JsonValue>> save_site_content(std::string token, std::string hero_title,
                                             std::string hero_subtitle,
                                             std::string featured_heading);

}  // namespace quilora::api
