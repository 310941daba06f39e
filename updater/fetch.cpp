/*
 * Issues GET requests through the platform HTTP client and turns its result into an UpdateError. A
 * transport failure keeps the client's text, and a status from 400 to 599 becomes a message naming
 * the status, its reason phrase and the shortened URL. fetch returns the buffered body.
 * fetch_streamed passes a sink, so the body goes to the caller piece by piece and the body
 * deadline becomes an idle limit.
 */
#include "updater/fetch.hpp"

#include <optional>
#include <utility>

#include "platform/http/client.hpp"
#include "platform/http/reason_phrase.hpp"
#include "platform/text/shorten.hpp"

namespace quilora::updater {
namespace {

namespace http = platform::http;

std::string status_error(int status, const std::string& url) {
  const std::string_view reason = http::reason_phrase(status).value_or("<unknown status code>");
  // Only is_error_status values reach this function, so "below 500" here means 400 to 499.
  const char* kind = status < 500 ? "HTTP status client error" : "HTTP status server error";
  return std::string(kind) + " (" + std::to_string(status) + " " + std::string(reason) +
         ") for url (" + platform::text::shorten(url) + ")";
}

bool is_error_status(int status) { return status >= 400 && status <= 599; }

std::string transport_error_text(const http::Error& error) {
  // A body that timed out is reported with this fixed text instead of the client's own message.
  if (error.kind == http::ErrorKind::Body && error.timed_out) {
    return "error decoding response body";
  }
  return error.message();
}

http::Result get(std::string_view url, std::size_t max_body_bytes, const FetchDeadlines& deadlines,
                 std::function<bool(std::string_view)> sink) {
  http::Request request;
  request.method = "GET";
  request.url = std::string(url);
  request.deadlines.head = deadlines.head;
  // With a sink, the deadline limits each wait for data; without one, it bounds the whole body.
  if (sink) {
    request.deadlines.body_idle = deadlines.body;
  } else {
    request.deadlines.body = deadlines.body;
  }
  request.max_body_bytes = max_body_bytes;
  request.read_error_body = false;  // an error status fails at the head
  request.body_sink = std::move(sink);
  return http::perform(std::move(request));
}

std::optional<UpdateError> failure_of(const http::Result& result) {
  // Transport failure is tested first, so a status is only read from a result that holds a
  // response.
  if (!result) return UpdateError::http(transport_error_text(result.error()));
  if (is_error_status(result->status)) return UpdateError::http(status_error(result->status, result->url));
  return std::nullopt;
}

}  // namespace

platform::Expected<std::string, UpdateError> fetch(std::string_view url, std::size_t max_body_bytes,
                                                   const FetchDeadlines& deadlines) {
  http::Result result = get(url, max_body_bytes, deadlines, nullptr);
  if (auto failed = failure_of(result)) return platform::unexpected(std::move(*failed));
  return std::move(result->body);
}

platform::Expected<void, UpdateError> fetch_streamed(
    std::string_view url, std::size_t max_body_bytes,
    const std::function<bool(std::string_view)>& sink, const FetchDeadlines& deadlines) {
  http::Result result = get(url, max_body_bytes, deadlines, sink);
  if (auto failed = failure_of(result)) return platform::unexpected(std::move(*failed));
  return {};
}

}  // namespace quilora::updater
