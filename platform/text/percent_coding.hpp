#pragma once
// Percent-decoding and -encoding, one implementation for every caller; each caller states its
// own rules (strictness, NUL bytes, "+" in forms, which bytes to escape).

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

// The value of a hex digit (either case), or -1 for any other character.
int hex_digit_value(char c) noexcept;

struct DecodeRules {
  // A "%" not followed by two hex digits fails the whole text; otherwise it is kept as it stands.
  bool reject_malformed = false;
  // A NUL byte in the result (written or decoded) fails the whole text.
  bool reject_nul = false;
  // "+" becomes a space, as in form-encoded query strings.
  bool plus_as_space = false;
};

// "%" and two hex digits become that byte. Empty only when `rules` reject the text; with the
// default rules the result is always there.
std::optional<std::string> percent_decode(std::string_view text, DecodeRules rules = {});

// Each byte for which `escape(byte)` holds becomes "%" and two upper-case hex digits.
template <class Predicate>
std::string percent_encode(std::string_view text, Predicate escape) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (escape(c)) {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

}  // namespace platform::text
