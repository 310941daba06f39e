/*
 * Turns each operation into one HTTP call: the path is appended to the API base, a JSON body and
 * bearer token are added when given, and both time and answer size are bounded. Transport failures
 * and non-2xx statuses each become an ApiError. A 2xx answer is kept as its body and final URL for
 * decoding. PUT and DELETE always decode into a generic JSON value, which the strict reader checks
 * before nlohmann parses it.
 */
#include "frontend/src/api/rest_client.hpp"

#include <chrono>

#include "frontend/src/api/api_base.hpp"
#include "platform/http/client.hpp"
#include "platform/http/reason_phrase.hpp"
#include "platform/json/utf8.hpp"
#include "platform/text/shorten.hpp"

namespace quilora::api {
namespace {

using namespace std::chrono_literals;
constexpr auto kCallLimit = 10s;
// 16 × 1024 × 1024 = 16,777,216 bytes, passed to fetch as max_body_bytes.
constexpr std::size_t kMaxAnswerBytes = 16 * 1024 * 1024;

// The body is cut before it reaches the text: a 15 MiB answer would otherwise freeze the
// page that shows it.
std::string status_text(int status, std::string_view body) {
  // Codes without a known phrase still give a full line, such as "HTTP <code> <unknown status
  // code>: ...".
  const auto reason = platform::http::reason_phrase(status).value_or("<unknown status code>");
  return "HTTP " + std::to_string(status) + " " + std::string(reason) + ": " +
         platform::json::to_utf8_lossy(platform::text::shorten(body));
}

ApiError from_transport(const platform::http::Error& e) {
  using platform::http::ErrorKind;
  // Only a failed status whose body could not be read is reported like an ordinary HTTP failure,
  // with an empty body part. For example, a 502 with an oversized answer gives "HTTP 502 <reason>:
  // ". A 2xx with an unreadable body, or an error with no status, keeps the transport's own
  // message.
  if ((e.kind == ErrorKind::Body || e.kind == ErrorKind::BodyTooLarge) && e.status &&
      (*e.status < 200 || *e.status > 299))
    return {status_text(*e.status, "")};  // the failed answer's body could not be read
  return {e.message()};
}

}  // namespace

std::string write_body(const JsonValue& body) {
  return body.dump(-1, ' ', false, JsonValue::error_handler_t::replace);
}

namespace detail {

platform::async::Task<ApiResult<Answer>> send_request(std::string method, std::string path,
                                                      std::optional<JsonValue> body,
                                                      std::optional<std::string> token) {
  platform::http::Request request;
  request.method = std::move(method);
  // Plain concatenation: no slash is added or removed between base and path.
  request.url = api_base() + path;
  if (body) {
    // The content type is sent only alongside a body, so GET and DELETE carry neither.
    request.headers.emplace_back("content-type", "application/json");
    request.body = write_body(*body);
  }
  if (token) request.headers.emplace_back("authorization", "Bearer " + *token);
  request.deadlines.total = kCallLimit;
  request.max_body_bytes = kMaxAnswerBytes;
  request.keep_credentials_across_origins = false;

  auto result = co_await platform::http::fetch(std::move(request));
  if (!result) co_return platform::unexpected(from_transport(result.error()));
  if (!result->is_success()) co_return platform::unexpected(ApiError{status_text(result->status, result->body)});
  // The final URL, used only to name the source in decoding errors.
  co_return Answer{std::move(result->body), std::move(result->url)};
}

ApiError decoding_error(const std::string& url) {
  return {"error decoding response body for url (" + platform::text::shorten(url) + ")"};
}

ApiResult<JsonValue> decode_any(const Answer& answer) {
  // The strict reader decides what counts as one JSON value (and bounds the nesting);
  // only then is it parsed into a value.
  if (!platform::json::read_any(answer.body)) return platform::unexpected(decoding_error(answer.url));
  // With no callback and exceptions off, invalid input gives a discarded value instead of a throw.
  auto value = JsonValue::parse(answer.body, nullptr, false);
  if (value.is_discarded()) return platform::unexpected(decoding_error(answer.url));
  return value;
}

}  // namespace detail

platform::async::Task<ApiResult<JsonValue>> api_put(std::string path, JsonValue body,
                                                    std::optional<std::string> token) {
  auto answer = co_await detail::send_request("PUT", std::move(path), std::move(body), std::move(token));
  if (!answer) co_return platform::unexpected(std::move(answer).error());
  co_return detail::decode_any(*answer);
}

platform::async::Task<ApiResult<JsonValue>> api_delete(std::string path,
                                                       std::optional<std::string> token) {
  auto answer = co_await detail::send_request("DELETE", std::move(path), std::nullopt, std::move(token));
  if (!answer) co_return platform::unexpected(std::move(answer).error());
  co_return detail::decode_any(*answer);
}

}  // namespace quilora::api
