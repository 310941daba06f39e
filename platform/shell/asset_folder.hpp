#pragma once
// Where the page's static files live, and how a request path maps onto that folder.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"

namespace platform::shell {

// The folder holding the running executable (from /proc/self/exe); empty when it cannot be read.
std::filesystem::path executable_folder();

// The asset folder for an executable living in `exe_folder`: the one folder where the program's
// installation puts its page files, fixed at build time (CMake cache variable
// QUILORA_INSTALL_ASSET_DIR, relative to the prefix whose "bin" holds the program:
// /usr/bin/quilora finds /usr/lib/quilora/assets); else the "assets" folder in `exe_folder`
// itself (a build tree). Nothing is searched: another package's folder beside ours is never
// taken. Never `exe_folder` as such: the page must not see the program's other files.
std::filesystem::path find_asset_folder(const std::filesystem::path& exe_folder);

// QUILORA_INSTALL_ASSET_DIR as built in ("lib/quilora/assets" by default).
std::string_view install_asset_dir();

enum class AssetError { NotFound };

// Maps a request path (as it appears in the URL, percent-encoded, starting with "/") onto a regular
// file inside `folder`. Anything that would leave the folder ("..", its encoded forms, symbolic
// links pointing outside) or is not a regular file is NotFound: the caller answers 404 either way.
platform::Expected<std::filesystem::path, AssetError> resolve_asset(const std::filesystem::path& folder,
                                                                    std::string_view request_path);

// Decodes %XX escapes; fails on a malformed escape or a decoded NUL byte.
platform::Expected<std::string, AssetError> percent_decode(std::string_view text);

}  // namespace platform::shell
