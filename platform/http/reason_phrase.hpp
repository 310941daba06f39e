#pragma once

#include <optional>
#include <string_view>

namespace platform::http {

// The reason phrase registered for a status code in the HTTP status code registry, if any.
std::optional<std::string_view> reason_phrase(int status);

}  // namespace platform::http
