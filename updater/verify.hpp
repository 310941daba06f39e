#pragma once
// The tests a downloaded build must pass before anything is written: its SHA-256 against the
// manifest (when given) and its Ed25519 signature under the release key, in strict form.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"
#include "updater/update_error.hpp"
#include "updater/update_info.hpp"

namespace quilora::updater {

// 64 lower-case hexadecimal characters.
std::string sha256_hex(std::span<const std::uint8_t> bytes);

// HashMismatch or BadSignature, in the order: digest, key, signature text, signature check.
platform::Expected<void, UpdateError> verify_build(std::string_view public_key_pem,
                                                   const UpdateInfo& info,
                                                   std::span<const std::uint8_t> build);

}  // namespace quilora::updater
