#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/base/expected.hpp"

namespace quilora::api {

// The failure of any API call: one text, which actions show and loads drop.
struct ApiError {
  std::string message;

  bool operator==(const ApiError&) const = default;
};

template <class T>
using ApiResult = platform::Expected<T, ApiError>;

template <class T>
std::optional<T> ok_or_none(ApiResult<T> result) {
  if (!result) return std::nullopt;
  return std::move(result).value();
}

}  // namespace quilora::api
