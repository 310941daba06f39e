#pragma once
// Bytes as lower-case hexadecimal, two digits a byte (digests in manifests and logs).

#include <span>
#include <string>

namespace platform::text {

std::string lower_hex(std::span<const unsigned char> bytes);

}  // namespace platform::text
