/*
 * Decodes standard base64 strictly in two passes. The first pass looks each byte up in a table
 * built at compile time, finds where the padding starts, and checks the length and the padding
 * count. The second pass packs six bits per symbol into bytes and refuses the text if the last
 * symbol leaves bits that are not zero.
 */
#include "updater/base64.hpp"

#include <array>

namespace quilora::updater {
namespace {

constexpr int kNotInAlphabet = -1;

// Maps each byte value to its six-bit value, or to kNotInAlphabet for any byte outside the 64
// symbols, so one lookup both validates and decodes.
constexpr std::array<int, 256> make_table() {
  std::array<int, 256> table{};
  table.fill(kNotInAlphabet);
  constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  }
  return table;
}

constexpr auto kTable = make_table();

std::string invalid_symbol(std::size_t offset, unsigned char byte) {
  return "Invalid symbol " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

platform::Expected<std::vector<std::uint8_t>, std::string> decode_base64(std::string_view text) {
  // Padding may only close the text: a symbol after "=" makes that "=" an invalid symbol.
  std::size_t data_len = text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '=') {
      // Only the first "=" sets data_len; any later ones are counted as padding by text.size() -
      // data_len.
      if (data_len == text.size()) data_len = i;
      continue;
    }
    if (data_len != text.size()) {
      return platform::unexpected(invalid_symbol(data_len, '='));
    }
    if (kTable[byte] == kNotInAlphabet) return platform::unexpected(invalid_symbol(i, byte));
  }

  const std::size_t padding = text.size() - data_len;
  const std::size_t remainder = data_len % 4;
  // One symbol after the last full group of four carries only six bits, less than a byte, so no
  // amount of padding can make it valid.
  if (remainder == 1) {
    return platform::unexpected("Invalid input length: " + std::to_string(text.size()));
  }
  const std::size_t required_padding = remainder == 0 ? 0 : 4 - remainder;
  if (padding != required_padding) return platform::unexpected(std::string("Invalid padding"));

  std::vector<std::uint8_t> out;
  out.reserve(data_len / 4 * 3 + 2);
  std::uint32_t bits = 0;
  int bit_count = 0;
  for (std::size_t i = 0; i < data_len; ++i) {
    // bits keeps only the bit_count bits not yet sent out, always fewer than 8, so it stays below
    // 2^14. Example "QQ==": Q is 16, and after two symbols bits is 1040 with 12 bits. Byte 1040 >>
    // 4 = 65 goes out and 0 remains.
    bits = (bits << 6) | static_cast<std::uint32_t>(kTable[static_cast<unsigned char>(text[i])]);
    bit_count += 6;
    if (bit_count >= 8) {
      bit_count -= 8;
      out.push_back(static_cast<std::uint8_t>(bits >> bit_count));
      bits &= (1u << bit_count) - 1;
    }
  }
  // Leftover bits carry no data; a canonical encoding leaves them zero.
  if (bit_count > 0 && bits != 0) {
    const std::size_t last = data_len - 1;
    return platform::unexpected("Invalid last symbol " +
                                std::to_string(static_cast<unsigned char>(text[last])) +
                                ", offset " + std::to_string(last) + ".");
  }
  return out;
}

}  // namespace quilora::updater
