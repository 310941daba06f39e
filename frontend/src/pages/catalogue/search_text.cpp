/*
 * Turns two kinds of typed search input into values: the route's query string into the search
 * text, and a dollar amount into whole cents. decode_search_query walks the query one
 * "&"-separated piece at a time and stops at the first piece whose key is "q". dollars_to_cents
 * reads the number into a digit string plus a power-of-ten shift. It moves the decimal point by
 * editing that string and only then folds the digits into a 64-bit value, so no floating point is
 * used and a huge exponent costs no more than a small one.
 */
#include "frontend/src/pages/catalogue/search_text.hpp"

#include <algorithm>
#include <limits>

#include "platform/json/utf8.hpp"
#include "platform/text/percent_coding.hpp"

namespace quilora::pages::catalogue {


std::string decode_search_query(std::string_view query) {
  std::size_t start = 0;
  // The "<=" lets a trailing empty piece be examined; after the last piece, start becomes size() +
  // 1 and the loop ends. An empty query yields one empty piece with no "=" and returns empty.
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view piece = query.substr(start, end - start);
    const std::size_t equals = piece.find('=');
    if (equals != std::string_view::npos && piece.substr(0, equals) == "q") {
      const auto bytes = platform::text::percent_decode(piece.substr(equals + 1),
                                                        {.plus_as_space = true});
      // A decode that yields no value gives an empty search text, not an error.
      return platform::json::to_utf8_lossy(bytes.value_or(std::string()));
    }
    start = end + 1;
  }
  return {};
}

std::optional<std::int64_t> dollars_to_cents(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;          // every mantissa digit, leading zeros dropped
  long long point_shift = 0;   // digits after the decimal point
  bool any_digit = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    any_digit = true;
    if (!digits.empty() || text[i] != '0') digits += text[i];
  }
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      any_digit = true;
      if (!digits.empty() || text[i] != '0') digits += text[i];
      ++point_shift;
    }
  }
  // A lone "." or a lone sign stops here as not a number. "0.0" passes with an empty digits
  // string, which later parses as 0.
  if (!any_digit) return std::nullopt;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
    bool exponent_digit = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      exponent_digit = true;
      // The clamp at one billion keeps the running product inside long long however many exponent
      // digits follow; an exponent that large already decides the result either way.
      exponent = std::min<long long>(exponent * 10 + (text[i] - '0'), 1'000'000'000);
    }
    if (!exponent_digit) return std::nullopt;
    if (exponent_negative) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  // cents = digits x 10^(exponent + 2 - point_shift), truncated toward zero.
  const long long shift = exponent + 2 - point_shift;
  // Example: "12.345" gives digits 12345 and point_shift 3, so shift = 0 + 2 - 3 = -1. One digit
  // is dropped and the result is 1234 cents. "1e2" gives shift 4 and becomes "10000", that is
  // 10000 cents.
  std::string whole = digits;
  if (shift >= 0) {
    // An empty digit string (a zero value) gets no zeros and stays 0. Any non-empty string with
    // forty zeros appended is already past the 20-digit overflow test below, so the cap changes no
    // result.
    if (!whole.empty()) whole.append(static_cast<std::size_t>(std::min<long long>(shift, 40)), '0');
  } else {
    const auto drop = static_cast<std::size_t>(std::min<long long>(-shift, 1'000'000'000));
    // Dropping every digit leaves an empty string, which is 0 cents. For example, "0.001" gives
    // digits "1" and shift -1, so it becomes 0.
    whole = drop >= whole.size() ? std::string() : whole.substr(0, whole.size() - drop);
  }
  constexpr std::uint64_t kMaxMagnitude = std::numeric_limits<std::int64_t>::max();
  std::uint64_t magnitude = 0;
  // More than 20 digits can never fit in 64 bits. Exactly 20 might, so the loop checks each step
  // against the unsigned maximum before multiplying.
  bool overflow = whole.size() > 20;
  for (std::size_t k = 0; !overflow && k < whole.size(); ++k) {
    const std::uint64_t digit = static_cast<std::uint64_t>(whole[k] - '0');
    if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
      overflow = true;
    } else {
      magnitude = magnitude * 10 + digit;
    }
  }
  if (negative) {
    // The negative range reaches one past the positive maximum, so that magnitude maps exactly to
    // the minimum. Anything larger saturates to the minimum as well.
    if (overflow || magnitude > kMaxMagnitude + 1) return std::numeric_limits<std::int64_t>::min();
    return magnitude == kMaxMagnitude + 1 ? std::numeric_limits<std::int64_t>::min()
                                          : -static_cast<std::int64_t>(magnitude);
  }
  // Positive values beyond the signed maximum saturate to it rather than wrapping.
  if (overflow || magnitude > kMaxMagnitude) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(magnitude);
}

}  // namespace quilora::pages::catalogue
