/*
 * Picks the client's data folder from two environment values and appends the "quilora" folder and
 * a file name; it never touches the disk.
 */
#include "frontend/src/auth/data_folder.hpp"

#include <cstdlib>

namespace quilora::auth {

std::optional<std::filesystem::path> data_folder_from(const char* xdg_data_home,
                                                      const char* home) {
  // A set but empty XDG_DATA_HOME counts as unset and falls through to HOME.
  if (xdg_data_home != nullptr && *xdg_data_home != '\0') {
    return std::filesystem::path(xdg_data_home);
  }
  if (home != nullptr) return std::filesystem::path(home) / ".local" / "share";
  return std::nullopt;
}

std::optional<std::filesystem::path> data_folder() {
  return data_folder_from(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::optional<std::filesystem::path> app_data_file(std::string_view name) {
  auto folder = data_folder();
  if (!folder) return std::nullopt;
  return *folder / "quilora" / name;
}

}  // namespace quilora::auth
