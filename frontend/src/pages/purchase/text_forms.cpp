#include "frontend/src/pages/purchase/text_forms.hpp"

#include <charconv>
#include <iterator>

namespace quilora::pages {

std::string shortest_decimal(double value) {
  char digits[400];  // enough for any double in fixed notation
  const auto result =
      std::to_chars(std::begin(digits), std::end(digits), value, std::chars_format::fixed);
  return std::string(digits, result.ptr);
}

std::string first_characters(std::string_view utf8, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t taken = 0; end < utf8.size() && taken < count; ++taken) {
    ++end;
    // Continuation bytes (10xxxxxx) belong to the character just started.
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(utf8.substr(0, end));
}

}  // namespace quilora::pages
