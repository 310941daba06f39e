/*
 * Derives the scheme, lowercase host and port that a URL connects to, using libcurl's URL API, and
 * keeps the parsed handle alongside them. from() accepts only http or https URLs with a non-empty
 * host. copy() duplicates the handle and the three strings, and same_origin compares all three.
 */
#include "platform/http/connect_target.hpp"

#include <algorithm>

namespace platform::http {
namespace {

std::optional<std::string> part(CURLU* u, CURLUPart which, unsigned flags = 0) {
  char* value = nullptr;
  // A failed lookup or a missing part yields nullopt. Otherwise the libcurl-allocated string is
  // copied, then released with curl_free.
  if (curl_url_get(u, which, &value, flags) != CURLUE_OK || value == nullptr) return std::nullopt;
  std::string out(value);
  curl_free(value);
  return out;
}

}  // namespace

std::optional<ConnectTarget> ConnectTarget::from(const Url& url) {
  ConnectTarget t;
  t.handle_.reset(curl_url());
  if (!t.handle_) return std::nullopt;
  if (curl_url_set(t.handle(), CURLUPART_URL, url.without_fragment().c_str(), 0) != CURLUE_OK)
    return std::nullopt;
  auto scheme = part(t.handle(), CURLUPART_SCHEME);
  auto host = part(t.handle(), CURLUPART_HOST);
  auto port = part(t.handle(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  if (!scheme || !host || !port || host->empty() || (*scheme != "http" && *scheme != "https"))
    return std::nullopt;
  // Lowercases ASCII letters only; other bytes pass through unchanged.
  std::transform(host->begin(), host->end(), host->begin(), [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  });
  // Only a bracketed IPv6 address carries a zone id.
  if (host->front() == '[')
    if (auto zone = part(t.handle(), CURLUPART_ZONEID)) *host += "%" + *zone;
  t.scheme_ = std::move(*scheme);
  t.host_ = std::move(*host);
  t.port_ = std::move(*port);
  return t;
}

std::optional<ConnectTarget> ConnectTarget::copy() const {
  ConnectTarget t;
  t.handle_.reset(curl_url_dup(handle()));
  if (!t.handle_) return std::nullopt;
  t.scheme_ = scheme_;
  t.host_ = host_;
  t.port_ = port_;
  return t;
}

bool ConnectTarget::same_origin(const ConnectTarget& other) const {
  return scheme_ == other.scheme_ && host_ == other.host_ && port_ == other.port_;
}

}  // namespace platform::http
