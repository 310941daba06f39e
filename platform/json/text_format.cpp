/*
 * Renders values for error messages: floats in plain decimal notation rebuilt from the shortest
 * scientific form, and text quoted with escapes.
 */
#include "platform/json/text_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::json {

std::string format_float(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));  // -d.ddde+XX

  std::string out;
  std::size_t i = 0;
  if (sci[i] == '-') {
    out += '-';
    ++i;
  }
  const std::size_t e_pos = sci.find('e');
  std::string digits;
  for (; i < e_pos; ++i) {
    if (sci[i] != '.') digits += sci[i];
  }
  // The digits keep the mantissa without its point: 19.99 is written as 1.999e+01, which gives
  // digits 1999 and exponent 1.
  const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

  // A negative exponent puts the point first: 1e-04 becomes "0." plus three zeros plus 1, which is
  // 0.0001.
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
    return out;
  }
  const auto int_len = static_cast<std::size_t>(exponent) + 1;
  // With 1e+03, digits is 1 and int_len is 4, so the digit is padded to 1000.0; otherwise the
  // point goes after int_len digits, and 1999 becomes 19.99.
  if (digits.size() <= int_len) {
    out += digits;
    out.append(int_len - digits.size(), '0');
    out += ".0";
  } else {
    out.append(digits, 0, int_len);
    out += '.';
    out.append(digits, int_len);
  }
  return out;
}

std::string quote_text(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char esc[16];
          std::snprintf(esc, sizeof esc, "\\u{%x}", c);
          out += esc;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace platform::json
