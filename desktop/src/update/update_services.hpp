#pragma once
// What the banner's tasks call. The product uses built_in_update_services(); tests hand in
// their own so that no real installation ends the test process.

#include <functional>
#include <optional>
#include <string>

#include "platform/base/expected.hpp"
#include "updater/update_error.hpp"
#include "updater/update_info.hpp"

namespace quilora::update {

using CheckResult = platform::Expected<std::optional<updater::UpdateInfo>, updater::UpdateError>;
using InstallResult = platform::Expected<void, std::string>;

struct UpdateServices {
  std::string current_version;
  // Both run as blocking jobs, off the UI thread. A successful install ends the process.
  std::function<CheckResult()> check;
  std::function<InstallResult(const updater::UpdateInfo&)> install;
  // QUILORA_AUTO_UPDATE as it is at the moment of asking.
  std::function<std::optional<std::string>()> auto_update_setting;
};

// The release channel fixed at build time, this build's version and the real installation.
UpdateServices built_in_update_services();

// Only the exact values "1", "true" and "yes" ask for an update without prompting.
bool auto_update_requested(const std::optional<std::string>& setting);

}  // namespace quilora::update
