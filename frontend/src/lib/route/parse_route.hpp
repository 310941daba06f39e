#pragma once
// Turning a path text into a Route.

#include <string>
#include <string_view>

#include "frontend/src/lib/route/route.hpp"
#include "platform/base/expected.hpp"

namespace quilora {

// Only an empty text, or one that does not begin with "/", fails to parse.
struct RouteParseFailure {
  // "Route did not match:\nAttempted Matches:\n"
  std::string text() const;
  bool operator==(const RouteParseFailure&) const = default;
};

// Total: every text gives a Route or a RouteParseFailure. Path segments are percent-decoded one
// by one (kept undecoded when the result is not UTF-8); the query is kept as written.
platform::Expected<Route, RouteParseFailure> parse_route(std::string_view path);

}  // namespace quilora
