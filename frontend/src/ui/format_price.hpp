#pragma once
// Money as text: dollars for codes starting "US", otherwise the raw minor units and the code.

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/src/api/records/price.hpp"

namespace quilora::ui {

// "US..." codes: "$" and amount / 100 with two decimals ("$19.99", "$-2.50"); any other code:
// the integer amount, a space and the code unchanged ("1999 EUR"). Independent of the C locale.
std::string format_price(std::int64_t amount, std::string_view currency);

inline std::string format_price(const api::Price& price) {
  return format_price(price.amount, price.currency);
}

}  // namespace quilora::ui
