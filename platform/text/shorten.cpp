#include "platform/text/shorten.hpp"

namespace platform::text {
namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the character at the start of s: a whole well-formed-looking sequence, else one.
std::size_t character_length(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  const std::size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                        : (lead & 0xF8) == 0xF0 ? 4 : 1;
  if (n > s.size()) return 1;
  for (std::size_t i = 1; i < n; ++i)
    if (!is_continuation(static_cast<unsigned char>(s[i]))) return 1;
  return n;
}

}  // namespace

std::string shorten(std::string_view text, std::size_t max_chars) {
  if (max_chars == 0) return {};
  std::size_t pos = 0;
  std::size_t kept_end = 0;  // the end of the first max_chars - 1 characters
  for (std::size_t count = 0; pos < text.size(); ++count) {
    if (count == max_chars - 1) kept_end = pos;
    if (count == max_chars) return std::string(text.substr(0, kept_end)) + "\u2026";
    pos += character_length(text.substr(pos));
  }
  return std::string(text);
}

}  // namespace platform::text
