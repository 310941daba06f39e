#pragma once
// The four request forms every operation is built on. Each call is one request (on a kept
// connection when one is idle): API_BASE followed directly by the path, a 10-second limit
// for the whole call, answers capped at 16 MiB, the bearer token (when given) never carried
// to another origin by a redirect. 2xx answers are read strictly into T; any other status fails with
// "HTTP {code} {reason}: {body}".

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>

#include "frontend/src/api/api_error.hpp"
#include "platform/async/task.hpp"
#include "platform/json/read.hpp"

namespace quilora::api {

// A write's answer: any JSON value; callers drop it.
using JsonValue = nlohmann::json;

namespace detail {

struct Answer {
  std::string body;
  std::string url;  // the final URL, as normalised
};

// Sends one request; a 2xx answer comes back as its body, everything else as the error.
platform::async::Task<ApiResult<Answer>> send_request(std::string method, std::string path,
                                                      std::optional<JsonValue> body,
                                                      std::optional<std::string> token);

ApiError decoding_error(const std::string& url);
ApiResult<JsonValue> decode_any(const Answer& answer);

template <class T>
ApiResult<T> decode(const Answer& answer) {
  if constexpr (std::is_same_v<T, JsonValue>) {
    return decode_any(answer);
  } else {
    auto value = platform::json::read<T>(answer.body);
    if (!value) return platform::unexpected(decoding_error(answer.url));
    return std::move(value).value();
  }
}

}  // namespace detail

template <class T>
platform::async::Task<ApiResult<T>> api_get(std::string path, std::optional<std::string> token) {
  auto answer = co_await detail::send_request("GET", std::move(path), std::nullopt, std::move(token));
  if (!answer) co_return platform::unexpected(std::move(answer).error());
  co_return detail::decode<T>(*answer);
}

template <class T = JsonValue>
platform::async::Task<ApiResult<T>> api_post(std::string path, JsonValue body,
                                             std::optional<std::string> token) {
  auto answer = co_await detail::send_request("POST", std::move(path), std::move(body), std::move(token));
  if (!answer) co_return platform::unexpected(std::move(answer).error());
  co_return detail::decode<T>(*answer);
}

platform::async::Task<ApiResult<JsonValue>> api_put(std::string path, JsonValue body,
                                                    std::optional<std::string> token);

platform::async::Task<ApiResult<JsonValue>> api_delete(std::string path,
                                                       std::optional<std::string> token);

// Compact JSON, keys in ascending byte order, non-ASCII as plain UTF-8 (ill-formed bytes
// become U+FFFD).
std::string write_body(const JsonValue& body);

}  // namespace quilora::api
