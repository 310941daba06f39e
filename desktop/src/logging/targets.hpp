#pragma once
// Logging targets that the filter treats specially.

#include <string_view>

namespace quilora::logging {

// The HTTP client's connection layer (pool and connector). Always held at warn, whatever the
// environment asks for. Code under platform/ cannot include this header; it logs under the same
// text through `platform::log::target("platform::http::connection")` (platform/log).
inline constexpr std::string_view kHttpConnectionTarget = "platform::http::connection";

// The target of spdlog's default logger once logging is installed.
inline constexpr std::string_view kDefaultTarget = "quilora";

}  // namespace quilora::logging
