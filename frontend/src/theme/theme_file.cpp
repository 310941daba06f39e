/*
 * Keeps the theme in a small file in the app data folder, reading it with Light as the fallback
 * and writing it by whole-file replacement.
 */
#include "frontend/src/theme/theme_file.hpp"

#include <spdlog/spdlog.h>

#include "frontend/src/auth/data_file_io.hpp"
#include "frontend/src/auth/data_folder.hpp"

namespace quilora::theme {

std::optional<std::filesystem::path> theme_file_path() { return auth::app_data_file("theme"); }

Theme theme_from_content(const std::optional<std::string>& content) {
  // Absent content and any other text, such as "Dark" or "dark" followed by a newline, give Light.
  return content && *content == "dark" ? Theme::Dark : Theme::Light;
}

Theme read_theme_file() {
  auto path = theme_file_path();
  if (!path) return Theme::Light;
  auto content = auth::read_whole_file(*path);
  // An unreadable file reads as Light, the same as a missing data folder.
  return content ? theme_from_content(*content) : Theme::Light;
}

bool write_theme_file(Theme theme) {
  auto path = theme_file_path();
  if (!path) return false;
  auth::create_parent_folders(*path);
  auto written = auth::replace_file_owner_only(*path, theme_text(theme));
  if (!written) spdlog::warn("cannot write the theme file {}: {}", path->string(), written.error());
  return bool(written);
}

}  // namespace quilora::theme
