/*
 * Validates UTF-8 starting from the lead byte. expected_length picks the sequence length,
 * second_byte_range narrows the allowed second byte, and valid_prefix counts how many bytes fit. A
 * sequence length is accepted only on a complete fit. The lossy conversion uses the prefix length
 * so that one replacement character covers one maximal ill-formed subsequence.
 */
#include "platform/json/utf8.hpp"

namespace platform::json {
namespace {

// Allowed range of the second byte after a given lead byte; the later bytes are always 80..BF.
struct SecondByte {
  unsigned char low;
  unsigned char high;
};

constexpr SecondByte second_byte_range(unsigned char lead) noexcept {
  switch (lead) {
    // E0 needs A0..BF to rule out overlong three-byte forms; ED stops at 9F to exclude surrogates.
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    // F0 starts at 90 to rule out overlong four-byte forms; F4 ends at 8F to stay at or below
    // U+10FFFF.
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {0x80, 0xBF};
  }
}

constexpr std::size_t expected_length(unsigned char lead) noexcept {
  if (lead < 0x80) return 1;
  // C0, C1, F5..FF and the continuation bytes 80..BF never start a sequence, so they get 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// How many bytes from `p` form a valid prefix of a sequence (at least 1 for a lead byte).
std::size_t valid_prefix(const char* p, const char* end, std::size_t want) noexcept {
  const auto lead = static_cast<unsigned char>(*p);
  std::size_t n = 1;
  while (n < want && p + n < end) {
    const auto b = static_cast<unsigned char>(p[n]);
    const SecondByte range = n == 1 ? second_byte_range(lead) : SecondByte{0x80, 0xBF};
    if (b < range.low || b > range.high) break;
    ++n;
  }
  return n;
}

}  // namespace

std::size_t utf8_sequence_length(const char* p, const char* end) noexcept {
  if (p >= end) return 0;
  const std::size_t want = expected_length(static_cast<unsigned char>(*p));
  if (want <= 1) return want;
  return valid_prefix(p, end, want) == want ? want : 0;
}

bool is_valid_utf8(std::string_view bytes) noexcept {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    if (static_cast<unsigned char>(*p) < 0x80) {
      ++p;
      continue;
    }
    const std::size_t n = utf8_sequence_length(p, end);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

std::string to_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  while (p < end) {
    const std::size_t n = utf8_sequence_length(p, end);
    if (n != 0) {
      out.append(p, n);
      p += n;
      continue;
    }
    out += "\xEF\xBF\xBD";
    const std::size_t want = expected_length(static_cast<unsigned char>(*p));
    // For E2 82 41, E2 wants 3 bytes but only E2 82 fit, so both become one U+FFFD and 41 is kept;
    // a stray 80 advances by 1.
    p += want == 0 ? 1 : valid_prefix(p, end, want);
  }
  return out;
}

}  // namespace platform::json
