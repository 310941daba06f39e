#pragma once

#include <string>

namespace quilora::api {

inline constexpr const char* kDefaultApiBase = "http://127.0.0.1:3000";

// The marketplace server's base address: API_URL verbatim when it is set and valid UTF-8,
// else kDefaultApiBase. Read at the first call of the process and fixed from then on; the
// first call is thread-safe and later ones take no lock.
const std::string& api_base();

}  // namespace quilora::api
