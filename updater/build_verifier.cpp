/*
 * Verifies a downloaded build incrementally. The constructor starts libsodium, decodes the key and
 * the signature once, and seeds a SHA-512 with R and A. update feeds each piece to the SHA-256
 * when a digest is expected, and to the SHA-512 when the signature can be checked. finish closes
 * both hashes and runs the tests. Decoding failures wait in key_ and signature_ and surface only
 * from finish, after the digest test. finish consumes the hash states.
 */
#include "updater/build_verifier.hpp"

#include <algorithm>

#include "platform/text/hex.hpp"
#include "platform/text/shorten.hpp"
#include "updater/base64.hpp"
#include "updater/unicode_text.hpp"

namespace quilora::updater {
namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // Adding 32 maps 'A'..'Z' to 'a'..'z' in ASCII while other bytes stay as they are, so hex digits
  // of either case compare equal.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

// s below the group order L = 2^252 + 27742317777372353535851937790883648493, little-endian.
bool scalar_is_canonical(const std::uint8_t* s) {
  static constexpr std::uint8_t kOrder[32] = {
      0xed, 0xd3, 0xf5, 0x5c, 0x1a, 0x63, 0x12, 0x58, 0xd6, 0x9c, 0xf7, 0xa2, 0xde, 0xf9, 0xde, 0x14,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};
  // Compares from byte 31 down because the encoding is little-endian, so the first differing byte
  // decides. A value equal to L returns false, since s must be strictly below L.
  for (int i = 31; i >= 0; --i) {
    if (s[i] != kOrder[i]) return s[i] < kOrder[i];
  }
  return false;
}

}  // namespace

// Members initialise in declaration order, so ready_ is set before key_ reads it. Without the
// library, key_ holds a zeroed placeholder that finish never reaches.
BuildVerifier::BuildVerifier(std::string_view public_key_pem, const UpdateInfo& info)
    : ready_(sodium_init() >= 0),
      expected_digest_(info.sha256),
      key_(ready_ ? decode_public_key(public_key_pem)
                  : platform::Expected<PublicKeyBytes, UpdateError>(PublicKeyBytes{})),
      signature_(decode_base64(trim_white_space(info.signature))) {
  if (!ready_) return;
  crypto_hash_sha256_init(&digest_);
  // The size test keeps the fixed reads in bounds: the first 32 bytes (R) and the 32 bytes from
  // offset 32 (s) both lie inside the 64-byte signature.
  checks_signature_ = key_ && signature_ && signature_->size() == crypto_sign_BYTES;
  if (checks_signature_) {
    crypto_hash_sha512_init(&challenge_);
    crypto_hash_sha512_update(&challenge_, signature_->data(), 32);  // R
    crypto_hash_sha512_update(&challenge_, key_->data(), key_->size());  // A
  }
}

void BuildVerifier::update(std::span<const std::uint8_t> piece) {
  if (!ready_) return;
  if (!expected_digest_.empty()) crypto_hash_sha256_update(&digest_, piece.data(), piece.size());
  if (checks_signature_) crypto_hash_sha512_update(&challenge_, piece.data(), piece.size());
}

platform::Expected<void, UpdateError> BuildVerifier::finish() {
  if (!ready_) {
    return platform::unexpected(UpdateError::bad_signature("signature library unavailable"));
  }

  if (!expected_digest_.empty()) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256_final(&digest_, digest.data());
    const std::string computed = platform::text::lower_hex(digest);
    // The expected text is trimmed and compared case-insensitively with the lowercase hex of the
    // computed digest, so an uppercase value with surrounding spaces still matches.
    if (!equal_ignoring_ascii_case(trim_white_space(expected_digest_), computed)) {
      return platform::unexpected(UpdateError::hash_mismatch(
          "expected " + platform::text::shorten(expected_digest_) + ", got " + computed));
    }
  }

  if (!key_) return platform::unexpected(key_.error());
  if (!signature_) {
    return platform::unexpected(
        UpdateError::bad_signature("invalid base64 signature: " + signature_.error()));
  }
  if (!checks_signature_) {
    return platform::unexpected(
        UpdateError::bad_signature("invalid signature length: signature error"));
  }

  // Ed25519 in its strict form: s below L; R and A canonical points of the prime-order
  // subgroup (so of no small order); then [s]B - [k]A must encode to R byte for byte, with
  // k = SHA-512(R ‖ A ‖ build) mod L.
  const UpdateError mismatch = UpdateError::bad_signature("signature does not match artifact");
  const std::uint8_t* r = signature_->data();
  const std::uint8_t* s = signature_->data() + 32;
  const std::uint8_t* a = key_->data();
  if (!scalar_is_canonical(s) || crypto_core_ed25519_is_valid_point(r) != 1 ||
      crypto_core_ed25519_is_valid_point(a) != 1) {
    return platform::unexpected(mismatch);
  }
  std::array<unsigned char, crypto_hash_sha512_BYTES> challenge{};
  crypto_hash_sha512_final(&challenge_, challenge.data());
  std::array<unsigned char, 32> k{}, s_b{}, k_a{}, check{};
  // Reduces the 64-byte SHA-512 output modulo L to the 32-byte scalar k.
  crypto_core_ed25519_scalar_reduce(k.data(), challenge.data());
  // Each refuses a result at the identity: for a genuine signature that has no chance worth
  // counting, and refusing is never the unsafe side.
  if (crypto_scalarmult_ed25519_base_noclamp(s_b.data(), s) != 0 ||
      crypto_scalarmult_ed25519_noclamp(k_a.data(), k.data(), a) != 0 ||
      crypto_core_ed25519_sub(check.data(), s_b.data(), k_a.data()) != 0 ||
      sodium_memcmp(check.data(), r, 32) != 0) {
    return platform::unexpected(mismatch);
  }
  return {};
}

}  // namespace quilora::updater
