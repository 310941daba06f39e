#include "updater/check.hpp"

#include "updater/manifest.hpp"
#include "updater/version.hpp"

namespace quilora::updater {

platform::Expected<std::optional<UpdateInfo>, UpdateError> check_for_update(
    const UpdaterConfig& config, const FetchDeadlines& deadlines) {
  auto body = fetch(config.manifest_url, kManifestBodyCap, deadlines);
  if (!body) return platform::unexpected(std::move(body).error());

  // The whole document is read before the comparison, so a malformed one is never "up to date".
  auto manifest = read_manifest(*body);
  if (!manifest)
    return platform::unexpected(UpdateError::invalid_manifest(manifest.error().message));

  if (!compare_versions(manifest->version, config.current_version)) return std::nullopt;

  const auto entry = manifest->platforms.find(std::string(kPlatformKey));
  if (entry == manifest->platforms.end()) {
    return platform::unexpected(UpdateError::no_artifact(std::string(kPlatformKey)));
  }
  const PlatformAsset& asset = entry->second;
  return std::optional<UpdateInfo>(UpdateInfo{manifest->version, manifest->notes,
                                              manifest->pub_date, asset.file, asset.sha256,
                                              asset.signature, asset.url});
}

}  // namespace quilora::updater
