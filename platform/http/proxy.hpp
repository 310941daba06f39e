#pragma once
// Proxy settings from the environment, read when a client is built: ALL_PROXY, HTTP_PROXY,
// HTTPS_PROXY and NO_PROXY, each also in lower case (the upper-case name wins when both
// are set and not empty). They are handed to libcurl explicitly, since libcurl on its own
// ignores an upper-case HTTP_PROXY.

#include <string>

namespace platform::http {

struct ProxyEnvironment {
  std::string all;
  std::string http;
  std::string https;
  std::string no_proxy;

  static ProxyEnvironment from_environment();

  // The proxy for a URL of this scheme, or the empty text for a direct connection.
  const std::string& for_scheme(const std::string& scheme) const;
};

}  // namespace platform::http
