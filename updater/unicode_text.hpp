#pragma once
// UTF-8 helpers for texts that come from outside (manifest, environment, paths).

#include <string>
#include <string_view>

namespace quilora::updater {

// Removes Unicode White_Space characters at both ends. Bytes that are not valid UTF-8 are kept.
std::string_view trim_white_space(std::string_view text);

bool is_valid_utf8(std::string_view bytes);

// Valid UTF-8 unchanged; each maximal invalid subsequence becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace quilora::updater
