#pragma once
// Transport failures, in the classes callers tell apart, with their user-facing texts.

#include <optional>
#include <string>

namespace platform::http {

enum class ErrorKind {
  Builder,        // the request could not be built: no absolute URL, a bad header, no handle
  BuilderForUrl,  // a URL without a host, or a scheme other than http and https
  Send,           // connect, resolve, TLS, write, or no answer head in time
  Redirect,       // too many redirects, or a redirect that cannot be followed
  Body,           // the body failed or timed out while being read
  BodyTooLarge,   // the body passed the request's cap
  Cancelled,      // the caller went away
};

struct Error {
  ErrorKind kind = ErrorKind::Builder;
  std::string url;  // the URL concerned, as normalised; empty for Builder
  std::optional<int> status;  // set when the answer's head had arrived (body failures)
  std::string detail;  // the underlying cause, for logs only
  bool timed_out = false;  // a deadline of the request passed (Send before the head, Body after)

  // "builder error", "builder error for url (...)", "error sending request for url (...)",
  // "error following redirect for url (...)", "request or response body error".
  std::string message() const;
};

}  // namespace platform::http
