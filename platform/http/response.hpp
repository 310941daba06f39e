#pragma once

#include <string>

#include "platform/http/request.hpp"

namespace platform::http {

struct Response {
  int status = 0;
  Headers headers;  // of the final answer, names as received
  std::string body;
  std::string url;  // the final URL, after redirects

  bool is_success() const { return status >= 200 && status <= 299; }
};

}  // namespace platform::http
