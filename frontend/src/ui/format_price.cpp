#include "frontend/src/ui/format_price.hpp"

#include <charconv>

namespace quilora::ui {

std::string format_price(std::int64_t amount, std::string_view currency) {
  if (currency.starts_with("US")) {
    // to_chars, unlike printf, never picks up a "," decimal point from the process locale.
    char digits[400];
    const auto result = std::to_chars(std::begin(digits), std::end(digits),
                                      static_cast<double>(amount) / 100.0,
                                      std::chars_format::fixed, 2);
    return "$" + std::string(digits, result.ptr);
  }
  std::string text = std::to_string(amount);
  text += ' ';
  text += currency;
  return text;
}

}  // namespace quilora::ui
