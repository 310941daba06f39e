#include "updater/verify.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>

#include "platform/text/shorten.hpp"
#include "updater/base64.hpp"
#include "updater/public_key.hpp"
#include "updater/unicode_text.hpp"

namespace quilora::updater {
namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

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
  if (sodium_init() < 0) {
    return platform::unexpected(UpdateError::bad_signature("signature library unavailable"));
  }

  if (!info.sha256.empty()) {
    const std::string computed = sha256_hex(build);
    if (!equal_ignoring_ascii_case(trim_white_space(info.sha256), computed)) {
      return platform::unexpected(
          UpdateError::hash_mismatch("expected " + platform::text::shorten(info.sha256) + ", got " +
                                     computed));
    }
  }

  auto key = decode_public_key(public_key_pem);
  if (!key) return platform::unexpected(std::move(key).error());

  auto signature = decode_base64(trim_white_space(info.signature));
  if (!signature) {
    return platform::unexpected(
        UpdateError::bad_signature("invalid base64 signature: " + signature.error()));
  }
  if (signature->size() != crypto_sign_BYTES) {
    return platform::unexpected(
        UpdateError::bad_signature("invalid signature length: signature error"));
  }

  // libsodium's verifier is the strict one: it refuses s >= L, small-order R and A, and a
  // non-canonical key, then compares the recomputed R byte for byte.
  if (crypto_sign_verify_detached(signature->data(), build.data(), build.size(), key->data()) !=
      0) {
    return platform::unexpected(UpdateError::bad_signature("signature does not match artifact"));
  }
  return {};
}

}  // namespace quilora::updater
