#pragma once
// How values found in the input are told in error texts.

#include <string>
#include <string_view>

namespace platform::json {

// Shortest text that reads back to `value`, written without an exponent and always with a
// decimal point: 1000.0, 19.99, 0.0001, -0.0.
std::string format_float(double value);

// The text in double quotes with quotes, backslashes and control characters escaped:
// "a\"b\n" for a, quote, b, line feed.
std::string quote_text(std::string_view text);

}  // namespace platform::json
