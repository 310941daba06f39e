#pragma once
// A request exactly as the scriptable server read it off the socket.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quilora::mock {

struct RecordedRequest {
  std::string method;
  std::string target;  // raw, as on the request line
  std::string version;  // "HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> headers;  // in arrival order, as sent
  std::string body;

  std::string path() const;  // target up to "?"
  std::optional<std::string> query() const;  // after "?", raw
  std::optional<std::string> header(std::string_view name) const;  // case-insensitive, first
  bool has_header(std::string_view name) const { return header(name).has_value(); }
  std::string request_line() const { return method + " " + target + " " + version; }
};

}  // namespace quilora::mock
