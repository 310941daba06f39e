/*
 * Reads parts of a recorded request without altering its stored text.
 */
#include "tools/mock_marketplace/scriptable/recorded_request.hpp"

#include <algorithm>
#include <cctype>

namespace quilora::mock {

// With no "?", find gives npos and the whole target is the path.
std::string RecordedRequest::path() const { return target.substr(0, target.find('?')); }

std::optional<std::string> RecordedRequest::query() const {
  const auto q = target.find('?');
  if (q == std::string::npos) return std::nullopt;
  // A trailing "?" gives an empty query, which differs from having no "?" at all.
  return target.substr(q + 1);
}

std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  for (const auto& [n, v] : headers) {
    // Lengths are compared first, then each byte lower-cased, and the first header in arrival
    // order wins.
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        }))
      return v;
  }
  return std::nullopt;
}

}  // namespace quilora::mock
