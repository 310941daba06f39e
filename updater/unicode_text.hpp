#pragma once
// Trimming Unicode white space from texts that come from outside (manifest, key text, versions).

#include <string_view>

namespace quilora::updater {

// Removes Unicode White_Space characters at both ends. Bytes that are not valid UTF-8 are kept.
std::string_view trim_white_space(std::string_view text);

}  // namespace quilora::updater
