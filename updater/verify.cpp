/*
 * Computes SHA-256 digests with libsodium, and checks a whole in-memory build by feeding it to a
 * BuildVerifier, whose finish gives the result.
 */
#include "updater/verify.hpp"

#include <sodium.h>

#include <array>

#include "platform/text/hex.hpp"
#include "updater/build_verifier.hpp"

namespace quilora::updater {

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
  return platform::text::lower_hex(digest);
}

platform::Expected<void, UpdateError> verify_build(std::string_view public_key_pem,
                                                   const UpdateInfo& info,
                                                   std::span<const std::uint8_t> build) {
  // One update with the full span, then finish.
  BuildVerifier verifier(public_key_pem, info);
  verifier.update(build);
  return verifier.finish();
}

}  // namespace quilora::updater
