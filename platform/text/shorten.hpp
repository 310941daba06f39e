#pragma once
// Texts from outside (server answers, manifest fields) that end up in messages the window
// shows or logs: cut to a length a banner or an alert can hold, on a character boundary.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

inline constexpr std::size_t kShownTextLimit = 2000;

// The text itself when it has at most max_chars characters; otherwise its first
// max_chars - 1 characters followed by "…". A well-formed UTF-8 sequence is never split; an
// ill-formed byte counts as one character, so converting the result with replacement
// characters keeps it within max_chars. Reads no further than the part it keeps.
std::string shorten(std::string_view text, std::size_t max_chars = kShownTextLimit);

}  // namespace platform::text
