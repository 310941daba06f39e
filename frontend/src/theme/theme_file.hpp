#pragma once
// The theme file "<data folder>/quilora/theme": "dark" or "light", no newline.

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/src/theme/theme.hpp"

namespace quilora::theme {

// None when there is no data folder. Builds the path only.
std::optional<std::filesystem::path> theme_file_path();

// Dark only for exactly the four bytes "dark": no trimming, no case folding.
Theme theme_from_content(const std::optional<std::string>& content);

// The theme stored in the file; Light when there is no file or it cannot be read.
Theme read_theme_file();

// Writes the theme's text as the whole file, creating its folders; like the session file it is
// replaced by a fresh owner-only file, so a symbolic link planted at its path is never followed.
// A failure is logged as a warning. Returns whether it was written; callers ignore it.
bool write_theme_file(Theme theme);

}  // namespace quilora::theme
