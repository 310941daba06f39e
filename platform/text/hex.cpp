/*
 * Writes each byte as two lower-case hex digits, high nibble first, so the result is twice the
 * input length.
 */
#include "platform/text/hex.hpp"

namespace platform::text {

std::string lower_hex(std::span<const unsigned char> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

}  // namespace platform::text
