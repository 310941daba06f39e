#pragma once
// A URL as libcurl reads it to connect. The transfer is handed this very handle, and the
// credential rule compares origins read from it, so the host that rule checks is the host
// the connection goes to, whatever either parser makes of an unusual form.

#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/http/url.hpp"

namespace platform::http {

class ConnectTarget {
 public:
  // Nothing when libcurl cannot read the URL as an http or https address.
  static std::optional<ConnectTarget> from(const Url& url);

  // The same target on a handle of its own; nothing when libcurl cannot copy it.
  std::optional<ConnectTarget> copy() const;

  CURLU* handle() const { return handle_.get(); }
  bool same_origin(const ConnectTarget& other) const;

 private:
  struct Cleanup {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
  };
  std::unique_ptr<CURLU, Cleanup> handle_;
  std::string scheme_;
  std::string host_;  // lower case; an IPv6 zone id included
  std::string port_;  // the scheme's default when the URL names none
};

}  // namespace platform::http
