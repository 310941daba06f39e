#pragma once
// Reading the release public key from its PEM text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/expected.hpp"
#include "updater/update_error.hpp"

namespace quilora::updater {

using PublicKeyBytes = std::array<std::uint8_t, 32>;

// The lines of a PEM text that are not "-----" marker lines, unchanged, in order.
std::vector<std::string_view> pem_body_lines(std::string_view text);

// Accepts the raw 32-byte key or the 44-byte SubjectPublicKeyInfo of an Ed25519 key.
// Failures are BadSignature errors.
platform::Expected<PublicKeyBytes, UpdateError> decode_public_key(std::string_view pem);

}  // namespace quilora::updater
