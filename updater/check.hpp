#pragma once

#include <optional>

#include "platform/base/expected.hpp"
#include "updater/fetch.hpp"
#include "updater/update_error.hpp"
#include "updater/update_info.hpp"

namespace quilora::updater {

inline constexpr std::string_view kPlatformKey = "linux-x86_64";

// Fetches the manifest and names the newer build for this platform; no value means up to date.
// Blocks for up to the two deadlines. Errors: Http, InvalidManifest, NoArtifact.
platform::Expected<std::optional<UpdateInfo>, UpdateError> check_for_update(
    const UpdaterConfig& config, const FetchDeadlines& deadlines = {});

}  // namespace quilora::updater
