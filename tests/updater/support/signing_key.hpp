/*
 * Creates an Ed25519 key pair with libsodium and publishes the public half as PEM text, with
 * signatures as raw bytes or base64. public_pem chains spki, base64_encode and pem into a
 * single-line body between the armor lines. sign makes a detached signature over the given bytes,
 * and sign_base64 encodes it the same way as the key.
 */
#pragma once
// A release signing key made fresh for each test run, with the texts a release would publish.

#include <sodium.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quilora::updater::testing {

inline std::string base64_encode(std::span<const std::uint8_t> bytes) {
  // ENCODED_LEN counts the NUL that sodium_bin2base64 writes, so the buffer starts one byte longer
  // than the text.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

inline std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

// The body goes in as one unwrapped line; the 44-byte key info encodes to 60 base64 characters.
inline std::string pem(std::string_view base64_line) {
  return "-----BEGIN PUBLIC KEY-----\n" + std::string(base64_line) + "\n-----END PUBLIC KEY-----\n";
}

// The 44-byte SubjectPublicKeyInfo of an Ed25519 key.
inline std::vector<std::uint8_t> spki(std::span<const std::uint8_t, 32> key) {
  // 12 fixed prefix bytes plus the 32 key bytes appended below make the 44.
  std::vector<std::uint8_t> der = {0x30, 0x2a, 0x30, 0x05, 0x06, 0x03,
                                   0x2b, 0x65, 0x70, 0x03, 0x21, 0x00};
  der.insert(der.end(), key.begin(), key.end());
  return der;
}

struct SigningKey {
  std::array<std::uint8_t, crypto_sign_PUBLICKEYBYTES> public_key{};
  std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret_key{};

  static SigningKey generate() {
    // sodium_init returns 1 when already initialized, so only a negative result aborts and
    // generate may be called many times.
    if (sodium_init() < 0) std::abort();
    SigningKey key;
    crypto_sign_keypair(key.public_key.data(), key.secret_key.data());
    return key;
  }

  std::string public_pem() const { return pem(base64_encode(spki(public_key))); }

  std::array<std::uint8_t, crypto_sign_BYTES> sign(std::span<const std::uint8_t> message) const {
    std::array<std::uint8_t, crypto_sign_BYTES> signature{};
    // A null length pointer is allowed because a detached signature always fills crypto_sign_BYTES
    // bytes.
    crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(),
                         secret_key.data());
    return signature;
  }

  std::string sign_base64(std::span<const std::uint8_t> message) const {
    return base64_encode(sign(message));
  }
};

}  // namespace quilora::updater::testing
