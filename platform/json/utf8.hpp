#pragma once
// UTF-8 checks shared by the reader and by callers that must turn raw bytes into text.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::json {

// Length (1 to 4) of the well-formed UTF-8 sequence starting at `p`, or 0 when the bytes there
// are not one (overlong forms, surrogates and code points above U+10FFFF are not well-formed).
std::size_t utf8_sequence_length(const char* p, const char* end) noexcept;

bool is_valid_utf8(std::string_view bytes) noexcept;

// The bytes as text, each maximal ill-formed subsequence replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

}  // namespace platform::json
