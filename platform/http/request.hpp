#pragma once
// One HTTP request as the caller describes it. The transport reads `url` with the WHATWG
// rules, adds "accept: */*" and the host, and sends nothing else of its own (no user agent,
// no accept-encoding, no cookies).

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Deadlines {
  // The whole call, from the first connection to the last body byte.
  std::optional<std::chrono::milliseconds> total;
  // From the start until the final answer's head has arrived (redirects included).
  std::optional<std::chrono::milliseconds> head;
  // From the final head until the last body byte.
  std::optional<std::chrono::milliseconds> body;
  // The longest wait for the next body byte (from the final head, then from each byte): a
  // stall, not a slow link, ends the call.
  std::optional<std::chrono::milliseconds> body_idle;
};

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;  // names and values as sent; validated before anything goes out
  std::optional<std::string> body;  // sent with its length; content-type comes from headers

  Deadlines deadlines;
  // A body over the cap fails; one whose declared length is over it fails at the head.
  std::size_t max_body_bytes = 16 * 1024 * 1024;
  int max_redirects = 10;
  // Whether authorization (and cookie) headers follow a redirect to another scheme, host
  // or port.
  bool keep_credentials_across_origins = false;
  // When false, a final answer with a status from 400 to 599 ends the call as soon as its
  // head is in: the Response carries the status and headers and an empty body, and a body
  // that is slow, broken or too large cannot turn it into a body failure.
  bool read_error_body = true;
  // When set, the final answer's body is handed over here as it arrives instead of being
  // kept in Response::body; returning false ends the call as a body failure.
  std::function<bool(std::string_view)> body_sink;
};

}  // namespace platform::http
