#pragma once
// Texts from callers placed into request URLs. An id becomes exactly one path segment and a
// query value stays one value, whatever bytes they hold, so a crafted id cannot reach
// another endpoint with the user's token.

#include <string>
#include <string_view>

#include "frontend/src/api/api_error.hpp"

namespace quilora::api {

inline constexpr const char* kInvalidPathId = "invalid id for url path";

// Every byte outside A-Z a-z 0-9 "-" "." "_" "~" percent-encoded. "." and ".." would still
// move up the path after encoding, and "" would name the collection itself, so all three fail
// with kInvalidPathId.
ApiResult<std::string> path_segment(std::string_view id);

// A query value, encoded the same way (a space becomes "%20").
std::string query_value(std::string_view text);

}  // namespace quilora::api
