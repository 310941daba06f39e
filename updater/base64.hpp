#pragma once
// Strict standard base64 (RFC 4648 alphabet with "+" and "/"): canonical padding required and
// unused bits of the last symbol must be zero, so every byte string has exactly one encoding.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/expected.hpp"

namespace quilora::updater {

// Errors read "Invalid symbol <byte>, offset <n>.", "Invalid input length: <n>",
// "Invalid last symbol <byte>, offset <n>." or "Invalid padding".
platform::Expected<std::vector<std::uint8_t>, std::string> decode_base64(std::string_view text);

}  // namespace quilora::updater
