/*
 * Decides blankness by decoding the text one code point at a time and testing each against a fixed
 * list of white-space code points. The scan ends with false at the first code point outside the
 * list or the first sequence the decoder rejects.
 */
#include "frontend/src/pages/messages/blank_text.hpp"

#include <cstddef>
#include <optional>

namespace quilora::pages::messages {

namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// The code point at `at`, advancing `at`; none for a malformed sequence.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
  // Callers must keep at below text.size(); is_blank checks this before every call.
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // A sequence cut short by the end of the text is rejected. Example: bytes C2 A0 give length 2
  // and c = 0x02. The continuation step gives (0x02 << 6) | 0x20 = 0xA0, which is in the list.
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (byte & 0x3F);
  }
  at += length;
  return c;
}

}  // namespace

// An empty text skips the loop entirely and counts as blank.
bool is_blank(std::string_view utf8) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto c = next_code_point(utf8, at);
    if (!c || !is_white_space(*c)) return false;
  }
  return true;
}

}  // namespace quilora::pages::messages
