#include "frontend/src/theme/theme_file.hpp"

#include "frontend/src/auth/data_file_io.hpp"
#include "frontend/src/auth/data_folder.hpp"

namespace quilora::theme {

std::optional<std::filesystem::path> theme_file_path() { return auth::app_data_file("theme"); }

Theme theme_from_content(const std::optional<std::string>& content) {
  return content && *content == "dark" ? Theme::Dark : Theme::Light;
}

Theme read_theme_file() {
  auto path = theme_file_path();
  if (!path) return Theme::Light;
  return theme_from_content(auth::read_whole_file(*path));
}

bool write_theme_file(Theme theme) {
  auto path = theme_file_path();
  if (!path) return false;
  auth::create_parent_folders(*path);
  return auth::write_whole_file(*path, theme_text(theme));
}

}  // namespace quilora::theme
