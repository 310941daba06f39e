#include "updater/verify.hpp"

#include <sodium.h>

#include <array>

#include "updater/build_verifier.hpp"

namespace quilora::updater {

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (unsigned char b : digest) {
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0F]);
  }
  return out;
}

platform::Expected<void, UpdateError> verify_build(std::string_view public_key_pem,
                                                   const UpdateInfo& info,
                                                   std::span<const std::uint8_t> build) {
  BuildVerifier verifier(public_key_pem, info);
  verifier.update(build);
  return verifier.finish();
}

}  // namespace quilora::updater
