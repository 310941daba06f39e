/*
 * Parses the listing form's number fields without depending on the process locale. parse_price
 * accepts an optional sign followed by inf, infinity, nan or a plain decimal, and converts the
 * decimal with strtod in the "C" locale. price_to_minor_units turns the result into cents, clamped
 * to the int64 range. parse_whole_number accepts only an optional sign and ASCII digits whose
 * value fits in int32.
 */
#include "frontend/src/pages/account/listing_numbers.hpp"

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace quilora::pages::account {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// word must be lower-case, because only text is folded.
bool equals_ignoring_case(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  return true;
}

// Digits with at most one point and at least one digit, then an optional exponent.
bool is_decimal(std::string_view text) {
  std::size_t i = 0;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (is_digit(text[i])) {
      digits = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // "1.", ".5" and "2e-3" pass; ".", "1e", "1,5" and " 1" fail.
  if (!digits) return false;
  if (i == text.size()) return true;
  if (text[i] != 'e' && text[i] != 'E') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i == text.size()) return false;
  for (; i < text.size(); ++i) {
    if (!is_digit(text[i])) return false;
  }
  return true;
}

// strtod in the "C" locale: correctly rounded, and overflow gives an infinity rather than
// an error (std::from_chars reports that case without a value).
double c_locale_strtod(const std::string& text) {
  // Created once, on the first call, and kept for the life of the process.
  static const locale_t c_locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return ::strtod_l(text.c_str(), nullptr, c_locale);
}

}  // namespace

std::optional<double> parse_price(std::string_view text) {
  bool negative = false;
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity")) {
    return negative ? -std::numeric_limits<double>::infinity()
                    : std::numeric_limits<double>::infinity();
  }
  // Any sign before nan is ignored.
  if (equals_ignoring_case(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
  if (!is_decimal(body)) return std::nullopt;
  // The whole text, sign included, goes to strtod, so "-1.5" gives -1.5.
  return c_locale_strtod(std::string(text));
}

std::int64_t price_to_minor_units(double price) {
  // 0.125 gives 12.5, which rounds to 13; -0.125 gives -13.
  const double minor = std::round(price * 100.0);  // halfway cases away from zero
  if (std::isnan(minor)) return 0;
  constexpr double kTwoTo63 = 9223372036854775808.0;
  // 2^63 is exact in a double, and anything at or above it, infinity included, saturates, so the
  // cast below only sees values in int64 range.
  if (minor >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
  if (minor < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(minor);
}

std::optional<std::int32_t> parse_whole_number(std::string_view text) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // A lone sign or an empty text gives nullopt.
  if (digits.empty()) return std::nullopt;
  for (char c : digits) {
    if (!is_digit(c)) return std::nullopt;
  }
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // Digits beyond the uint64 range make from_chars report out of range, so they give nullopt too.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  constexpr std::uint64_t kCap = 1ull << 32;  // outside the 32-bit range on either side
  // Capping keeps the negation inside int64: "4294967297" caps to 4294967296 and is rejected
  // below, while "-2147483648" gives the int32 minimum.
  const auto capped = static_cast<std::int64_t>(std::min(magnitude, kCap));
  const std::int64_t value = negative ? -capped : capped;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace quilora::pages::account
