/*
 * Supplies the router's link hooks: both external addresses and download paths open in the desktop
 * browser, and a failure is only logged as a warning.
 */
#include "frontend/src/lib/window_links.hpp"


#include "platform/shell/window.hpp"
#include "platform/log/log.hpp"
#include "site_settings.hpp"

namespace quilora::app {

namespace {

void open_or_log(const std::string& url) {
  if (auto opened = platform::shell::open_in_browser(url); !opened) {
    platform::log::target("quilora::lib")->warn("could not open {} in the browser: {}", url, opened.error());
  }
}

}  // namespace

// Every trailing slash of site is trimmed and path is appended as given, so site "S//" with
// "/downloads/f" gives "S/downloads/f".
std::string download_address(std::string_view site, std::string_view path) {
  while (site.ends_with('/')) site.remove_suffix(1);
  std::string address(site);
  address += path;
  return address;
}

platform::router::LinkHooks window_link_hooks() {
  return {
      .open_external = [](const std::string& url) { open_or_log(url); },
      .open_download =
          [](const std::string& path) {
            open_or_log(download_address(pages::site::kSiteUrl, path));
          },
  };
}

}  // namespace quilora::app
