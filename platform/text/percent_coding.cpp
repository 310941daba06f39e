/*
 * Decodes percent escapes in one left-to-right pass under the caller's DecodeRules. A malformed
 * escape, a "+" or a NUL is each judged by its own rule, and hex_digit_value reads the escape
 * digits.
 */
#include "platform/text/percent_coding.hpp"

#include <cstddef>

namespace platform::text {

int hex_digit_value(char c) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percent_decode(std::string_view text, DecodeRules rules) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%') {
      // Both digits must exist (i + 2 < size), so a trailing "%4" keeps its "%" unless
      // reject_malformed fails the text.
      const int hi = i + 2 < text.size() ? hex_digit_value(text[i + 1]) : -1;
      const int lo = i + 2 < text.size() ? hex_digit_value(text[i + 2]) : -1;
      if (hi >= 0 && lo >= 0) {
        // A decoded "+" stays "+", because the space rule is only in the else branch.
        c = static_cast<char>(hi * 16 + lo);
        i += 2;
      } else if (rules.reject_malformed) {
        return std::nullopt;
      }
    } else if (c == '+' && rules.plus_as_space) {
      c = ' ';
    }
    // Runs after decoding, so "%00" fails just as a raw NUL does.
    if (c == '\0' && rules.reject_nul) return std::nullopt;
    out.push_back(c);
  }
  return out;
}

}  // namespace platform::text
