#include "platform/http/proxy.hpp"

#include <unistd.h>

#include <array>
#include <cstring>
#include <string_view>

namespace platform::http {
namespace {

// The variables in one pass over the environment, each as getenv would find it (the first
// entry of that name): a call reads them all when it starts, and ten getenv scans cost more
// than the rest of its setup.
constexpr std::array<std::string_view, 8> kNames = {"ALL_PROXY", "all_proxy", "HTTP_PROXY",
                                                    "http_proxy", "HTTPS_PROXY", "https_proxy",
                                                    "NO_PROXY", "no_proxy"};

std::array<const char*, kNames.size()> read_all() {
  std::array<const char*, kNames.size()> found{};
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* text = *entry;
    const char* eq = std::strchr(text, '=');
    if (eq == nullptr) continue;
    const std::string_view name(text, static_cast<std::size_t>(eq - text));
    if (name.size() < 8 || name.size() > 11 || (name.back() != 'Y' && name.back() != 'y')) continue;
    for (std::size_t i = 0; i < kNames.size(); ++i)
      if (found[i] == nullptr && name == kNames[i]) found[i] = eq + 1;
  }
  return found;
}

// The upper-case name wins when both are set and not empty.
std::string pick(const char* upper, const char* lower) {
  for (const char* v : {upper, lower})
    if (v != nullptr && *v != '\0') return v;
  return {};
}

}  // namespace

ProxyEnvironment ProxyEnvironment::from_environment() {
  const auto v = read_all();
  ProxyEnvironment env;
  env.all = pick(v[0], v[1]);
  env.http = pick(v[2], v[3]);
  env.https = pick(v[4], v[5]);
  env.no_proxy = pick(v[6], v[7]);
  return env;
}

const std::string& ProxyEnvironment::for_scheme(const std::string& scheme) const {
  if (scheme == "http" && !http.empty()) return http;
  if (scheme == "https" && !https.empty()) return https;
  return all;
}

}  // namespace platform::http
