/*
 * Builds the production UpdateServices. On each call, the check lambda builds an updater config
 * from the build-time manifest address, public key and CURRENT_VERSION. Install forwards to
 * install_update, and the setting reader reads the environment again each time it is asked.
 */
#include "desktop/src/update/update_services.hpp"

#include <cstdlib>

#include "desktop/src/update/install_update.hpp"
#include "desktop/src/update/update_status.hpp"
#include "updater/check.hpp"
#include "updater/release_settings.hpp"

namespace quilora::update {

UpdateServices built_in_update_services() {
  UpdateServices services;
  services.current_version = std::string(CURRENT_VERSION);
  services.check = [] {
    const updater::UpdaterConfig config{std::string(updater::MANIFEST_URL),
                                        std::string(updater::UPDATE_PUBLIC_KEY),
                                        std::string(CURRENT_VERSION)};
    return updater::check_for_update(config);
  };
  services.install = [](const updater::UpdateInfo& info) { return install_update(info); };
  services.auto_update_setting = []() -> std::optional<std::string> {
    const char* value = std::getenv("QUILORA_AUTO_UPDATE");
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  return services;
}

// The match is case-sensitive and does no trimming: "TRUE", " 1" and an empty value do not count,
// and an unset variable asks for nothing.
bool auto_update_requested(const std::optional<std::string>& setting) {
  return setting && (*setting == "1" || *setting == "true" || *setting == "yes");
}

}  // namespace quilora::update
