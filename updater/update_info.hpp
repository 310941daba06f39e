#pragma once

#include <string>

namespace quilora::updater {

// The input of a check. `public_key` travels with it for the installation; the check ignores it.
struct UpdaterConfig {
  std::string manifest_url;
  std::string public_key;  // PEM text
  std::string current_version;
};

// A newer build found by a check: the manifest's release fields and its "linux-x86_64" entry.
struct UpdateInfo {
  std::string version;
  std::string notes;
  std::string pub_date;
  std::string file;
  std::string sha256;
  std::string signature;
  std::string url;

  bool operator==(const UpdateInfo&) const = default;
};

}  // namespace quilora::updater
