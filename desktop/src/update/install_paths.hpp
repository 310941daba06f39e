#pragma once
// Where an update is stored, what it replaces and where the replacement is staged. Pure path
// arithmetic on byte strings; nothing here touches the file system.

#include <optional>
#include <string>
#include <string_view>

namespace quilora::update {

// TMPDIR as given (an empty value included), else "/tmp"; then "quilora-update".
std::string update_folder_path(const std::optional<std::string>& tmpdir);

// The part of a manifest's "file" after its last "/": the downloaded file's name.
std::string_view download_file_name(std::string_view file);

// APPIMAGE when present, valid UTF-8 and not empty.
std::optional<std::string> usable_appimage(const std::optional<std::string>& appimage);

struct StagingPlan {
  std::string parent;   // "" means the working directory
  std::string staging;  // parent joined with ".<name>.new"
};

// The staging copy beside `target`; no value when the target has no parent folder ("/", "").
std::optional<StagingPlan> staging_plan(std::string_view target);

}  // namespace quilora::update
