#pragma once
// Where links that leave the window go in the real window.

#include <string>
#include <string_view>

#include "platform/router/link_rule.hpp"

namespace quilora::app {

// Web addresses open in the desktop's default browser. The files under "/downloads/" live on
// the marketplace's web site (not its API server), so they open there, under the site address
// the program was built with.
platform::router::LinkHooks window_link_hooks();

// The site address followed by `path` ("/downloads/..."), with one slash between them.
std::string download_address(std::string_view site, std::string_view path);

}  // namespace quilora::app
