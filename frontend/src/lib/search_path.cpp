/*
 * Builds the search form's target path by form-encoding the typed text byte by byte.
 */
#include "frontend/src/lib/search_path.hpp"

namespace quilora::app {

std::string form_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Only a lower bound, since each escaped byte takes three characters.
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' ||
                       byte == '.' || byte == '_';
    if (plain) {
      out += c;
    } else if (byte == ' ') {
      out += '+';
    } else {
      // High nibble, then low: "é" (bytes C3 A9) becomes "%C3%A9", and "/" becomes "%2F".
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

std::string search_path(std::string_view text) { return "/search?q=" + form_encode(text); }

}  // namespace quilora::app
