#pragma once
// The downloads page's fixed table of builds, one card each.

#include <optional>
#include <string>
#include <vector>

#include "platform/reactive/element.hpp"

namespace quilora::pages::downloads {

struct DownloadLink {
  std::string label;
  std::string href;
};

struct PlatformDownload {
  std::string os;  // "windows", "macos" or "linux"; both macOS builds share "macos"
  std::string icon;
  std::string name;
  std::string detail;
  std::string primary_label;
  std::string primary_href;
  std::vector<DownloadLink> formats;
  std::string note;
  std::optional<DownloadLink> alt_link;
};

// Windows, macOS (Apple Silicon), macOS (Intel), Linux.
const std::vector<PlatformDownload>& platform_downloads();

// The operating system this build runs on, in the table's keys.
std::optional<std::string> running_os();

// div.dl-card; "recommended" adds the class and the tag.
platform::reactive::Element platform_card(const PlatformDownload& row, bool recommended);

}  // namespace quilora::pages::downloads
