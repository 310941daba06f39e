#pragma once
// Where the client keeps its two small data files (the session and the theme).

#include <filesystem>
#include <optional>
#include <string_view>

namespace quilora::auth {

// XDG_DATA_HOME when set and not empty (verbatim); else HOME followed by ".local/share"; with
// neither there is no data folder. Arguments are the variables' values, nullptr when unset.
std::optional<std::filesystem::path> data_folder_from(const char* xdg_data_home, const char* home);

// The same rule over the process environment, read anew on each call.
std::optional<std::filesystem::path> data_folder();

// `name` in the folder "quilora" of the data folder. Only builds the path: nothing is checked
// or created.
std::optional<std::filesystem::path> app_data_file(std::string_view name);

}  // namespace quilora::auth
