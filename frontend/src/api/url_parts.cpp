/*
 * Checks caller text and percent-encodes it for URLs: ids are refused when empty or a dot segment,
 * while query values are encoded without any check.
 */
#include "frontend/src/api/url_parts.hpp"

#include "platform/http/url.hpp"

namespace quilora::api {

ApiResult<std::string> path_segment(std::string_view id) {
  if (id.empty() || id == "." || id == "..") return platform::unexpected(ApiError{kInvalidPathId});
  return platform::http::percent_encode_component(id);
}

std::string query_value(std::string_view text) {
  return platform::http::percent_encode_component(text);
}

}  // namespace quilora::api
