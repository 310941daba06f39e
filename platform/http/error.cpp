#include "platform/http/error.hpp"

#include "platform/text/shorten.hpp"

namespace platform::http {

// A URL may come from a server's Location header; it is cut like any text from outside.
std::string Error::message() const {
  const std::string url = platform::text::shorten(this->url);
  switch (kind) {
    case ErrorKind::Builder:
      return "builder error";
    case ErrorKind::BuilderForUrl:
      return "builder error for url (" + url + ")";
    case ErrorKind::Send:
      return "error sending request for url (" + url + ")";
    case ErrorKind::Redirect:
      return "error following redirect for url (" + url + ")";
    case ErrorKind::Body:
    case ErrorKind::BodyTooLarge:
      return "request or response body error";
    case ErrorKind::Cancelled:
      return "request cancelled";
  }
  return "request error";
}

}  // namespace platform::http
