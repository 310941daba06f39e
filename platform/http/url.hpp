#pragma once
// A URL reader for what the HTTP transport needs, following the WHATWG URL rules: tab and
// line breaks are dropped, scheme and host are lower-cased, default ports removed, dot
// segments resolved, and what the path, query and fragment states require is
// percent-encoded. Hosts are ASCII names, IPv4 (with the WHATWG number forms) or bracketed
// IPv6; non-ASCII host names are refused rather than converted.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::http {

struct Url {
  std::string scheme;  // lower case, without ":"
  std::string username;
  std::string password;
  std::optional<std::string> host;  // absent for URLs such as "mailto:x"
  std::optional<std::uint16_t> port;  // absent when it is the scheme's default
  std::string path;  // serialised path ("/a/b", or an opaque path)
  std::optional<std::string> query;  // without "?"
  std::optional<std::string> fragment;  // without "#"

  bool is_special() const;
  bool is_http() const { return scheme == "http" || scheme == "https"; }
  std::uint16_t effective_port() const;  // port, else the scheme's default (0 if none)

  std::string href() const;  // the whole URL, fragment included
  std::string without_fragment() const;  // what goes on the wire
  bool same_origin(const Url& other) const;  // scheme, host and port
};

// Reads input as an absolute URL, or relative to base when one is given. Returns nothing
// where the WHATWG parser fails (no scheme and no base, an empty or invalid host, a bad
// port).
std::optional<Url> parse_url(std::string_view input, const Url* base = nullptr);

// Percent-encodes every byte outside A-Z a-z 0-9 "-" "." "_" "~": safe as one path segment
// or one query value whatever the text holds.
std::string percent_encode_component(std::string_view text);

}  // namespace platform::http
