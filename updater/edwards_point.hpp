#pragma once

#include <array>
#include <cstdint>

namespace quilora::updater {

// True when the 32 bytes are a compressed Ed25519 curve point by RFC 8032's decoding
// (canonical y, x recoverable, no "negative zero" x). Points of small order pass here; the
// signature check rejects them.
bool is_edwards_point(const std::array<std::uint8_t, 32>& encoded);

}  // namespace quilora::updater
