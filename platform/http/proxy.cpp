/*
 * Reads the four proxy variables into plain strings and picks one by scheme, falling back to the
 * catch-all value, whose empty text means a direct connection.
 */
#include "platform/http/proxy.hpp"

#include <cstdlib>

namespace platform::http {
namespace {

// An empty upper-case value counts as unset, so the lower-case name is tried next.
std::string read(const char* upper, const char* lower) {
  for (const char* name : {upper, lower}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return v;
  }
  return {};
}

}  // namespace

ProxyEnvironment ProxyEnvironment::from_environment() {
  ProxyEnvironment env;
  env.all = read("ALL_PROXY", "all_proxy");
  env.http = read("HTTP_PROXY", "http_proxy");
  env.https = read("HTTPS_PROXY", "https_proxy");
  env.no_proxy = read("NO_PROXY", "no_proxy");
  return env;
}

const std::string& ProxyEnvironment::for_scheme(const std::string& scheme) const {
  if (scheme == "http" && !http.empty()) return http;
  if (scheme == "https" && !https.empty()) return https;
  return all;
}

}  // namespace platform::http
