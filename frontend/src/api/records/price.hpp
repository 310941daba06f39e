/*
 * A money value as amount and currency, both required keys in its JSON table; the cart, listing
 * and shop records nest it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/describe.hpp"
#include "platform/json/read.hpp"

namespace quilora::api {

// A money value: `amount` counts minor units (cents) of `currency`.
struct Price {
  // Integer minor units keep sums free of rounding; nothing here checks the currency text.
  std::int64_t amount = 0;
  std::string currency;

  bool operator==(const Price&) const = default;
};

constexpr auto json_fields(platform::json::Type<Price>) {
  namespace j = platform::json;
  return j::record("Price", j::required("amount", &Price::amount),
                   j::required("currency", &Price::currency));
}

}  // namespace quilora::api

extern template platform::Expected<quilora::api::Price, platform::json::ReadError>
platform::json::read<quilora::api::Price>(std::string_view);
