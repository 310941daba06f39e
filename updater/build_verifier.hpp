#pragma once
// The tests a downloaded build must pass, fed the build piece by piece as it arrives, so a
// build is never held in memory whole: its SHA-256 for the digest test and the SHA-512 of
// R ‖ A ‖ build for the Ed25519 check are computed in one pass.

#include <sodium.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/expected.hpp"
#include "updater/public_key.hpp"
#include "updater/update_error.hpp"
#include "updater/update_info.hpp"

namespace quilora::updater {

class BuildVerifier {
 public:
  BuildVerifier(std::string_view public_key_pem, const UpdateInfo& info);

  void update(std::span<const std::uint8_t> piece);

  // HashMismatch or BadSignature, in the order: digest, key, signature text, signature check.
  // Call once, after the last piece.
  platform::Expected<void, UpdateError> finish();

 private:
  bool ready_ = false;  // the library started
  std::string expected_digest_;
  platform::Expected<PublicKeyBytes, UpdateError> key_;
  platform::Expected<std::vector<std::uint8_t>, std::string> signature_;
  bool checks_signature_ = false;  // key and signature decoded: the SHA-512 runs
  crypto_hash_sha256_state digest_{};
  crypto_hash_sha512_state challenge_{};
};

}  // namespace quilora::updater
