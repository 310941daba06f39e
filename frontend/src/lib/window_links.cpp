#include "frontend/src/lib/window_links.hpp"


#include <string>

#include "frontend/src/api/api_base.hpp"
#include "platform/shell/window.hpp"
#include "platform/log/log.hpp"

namespace quilora::app {

namespace {

void open_or_log(const std::string& url) {
  if (auto opened = platform::shell::open_in_browser(url); !opened) {
    platform::log::target("quilora::lib")->warn("could not open {} in the browser: {}", url, opened.error());
  }
}

}  // namespace

platform::router::LinkHooks window_link_hooks() {
  return {
      .open_external = [](const std::string& url) { open_or_log(url); },
      .open_download = [](const std::string& path) { open_or_log(api::api_base() + path); },
  };
}

}  // namespace quilora::app
