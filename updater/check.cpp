#include "updater/check.hpp"

#include "platform/text/shorten.hpp"
#include "updater/manifest.hpp"
#include "updater/version.hpp"

namespace quilora::updater {
namespace {

// The reader quotes the values it refuses, and a manifest field may be huge: the reason is cut
// and the place kept.
std::string shown_reader_message(const platform::json::ReadError& error) {
  const std::string place =
      " at line " + std::to_string(error.line) + " column " + std::to_string(error.column);
  std::string_view reason = error.message;
  if (reason.ends_with(place)) reason.remove_suffix(place.size());
  return platform::text::shorten(reason) + place;
}

}  // namespace

platform::Expected<std::optional<UpdateInfo>, UpdateError> check_for_update(
    const UpdaterConfig& config, const FetchDeadlines& deadlines) {
  auto body = fetch(config.manifest_url, kManifestBodyCap, deadlines);
  if (!body) return platform::unexpected(std::move(body).error());

  // The whole document is read before the comparison, so a malformed one is never "up to date".
  auto manifest = read_manifest(*body);
  if (!manifest)
    return platform::unexpected(UpdateError::invalid_manifest(shown_reader_message(manifest.error())));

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
