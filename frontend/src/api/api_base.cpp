/*
 * Resolves the server base once, through a function-local static whose initializer reads API_URL
 * and falls back when it is absent or not UTF-8.
 */
#include "frontend/src/api/api_base.hpp"

#include <cstdlib>

#include "platform/json/utf8.hpp"

namespace quilora::api {

const std::string& api_base() {
  static const std::string base = [] {
    const char* value = std::getenv("API_URL");
    if (value != nullptr && platform::json::is_valid_utf8(value)) return std::string(value);
    return std::string(kDefaultApiBase);
  }();
  return base;
}

}  // namespace quilora::api
