/*
 * Turns the release key's PEM text into 32 key bytes. Marker lines are dropped, the rest is joined
 * and base64-decoded, and the result is taken as a raw key or as a DER SubjectPublicKeyInfo with a
 * fixed Ed25519 prefix. The key must then decode as a curve point.
 */
#include "updater/public_key.hpp"

#include <algorithm>

#include "updater/base64.hpp"
#include "updater/edwards_point.hpp"
#include "updater/unicode_text.hpp"

namespace quilora::updater {
namespace {

// DER prefix of an Ed25519 SubjectPublicKeyInfo: the algorithm identifier 1.3.101.112 and the
// start of the 33-byte bit string that holds the key.
constexpr std::array<std::uint8_t, 12> kSpkiHeader = {0x30, 0x2a, 0x30, 0x05, 0x06, 0x03,
                                                      0x2b, 0x65, 0x70, 0x03, 0x21, 0x00};

}  // namespace

std::vector<std::string_view> pem_body_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    if (newline == std::string_view::npos) {
      text = {};
    } else {
      text.remove_prefix(newline + 1);
      // A carriage return is stripped only from lines that ended in a newline; one on the last
      // line is left for the later trim.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    }
    if (!trim_white_space(line).starts_with("-----")) lines.push_back(line);
  }
  return lines;
}

platform::Expected<PublicKeyBytes, UpdateError> decode_public_key(std::string_view pem) {
  std::string body;
  // Lines are joined without separators and only the ends of the whole text are trimmed, so white
  // space inside a line reaches decode_base64 and fails it.
  for (std::string_view line : pem_body_lines(pem)) body.append(line);

  auto der = decode_base64(trim_white_space(body));
  if (!der)
    return platform::unexpected(UpdateError::bad_signature("invalid PEM base64: " + der.error()));

  PublicKeyBytes key{};
  const std::vector<std::uint8_t>& bytes = *der;
  // For example, a 32-byte result is the key itself, while a 44-byte result must start with the 12
  // header bytes and its last 32 bytes are the key.
  if (bytes.size() == key.size()) {
    std::copy(bytes.begin(), bytes.end(), key.begin());
  } else if (bytes.size() == kSpkiHeader.size() + key.size() &&
             std::equal(kSpkiHeader.begin(), kSpkiHeader.end(), bytes.begin())) {
    std::copy(bytes.begin() + kSpkiHeader.size(), bytes.end(), key.begin());
  } else {
    return platform::unexpected(UpdateError::bad_signature(
        "unsupported public key encoding (" + std::to_string(bytes.size()) + " bytes)"));
  }

  if (!is_edwards_point(key)) {
    return platform::unexpected(UpdateError::bad_signature(
        "invalid public key: signature error: Cannot decompress Edwards point"));
  }
  return key;
}

}  // namespace quilora::updater
