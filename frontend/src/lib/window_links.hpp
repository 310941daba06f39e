#pragma once
// Where links that leave the window go in the real window.

#include "platform/router/link_rule.hpp"

namespace quilora::app {

// Web addresses open in the desktop's default browser. The files under "/downloads/" live on
// the marketplace's web site, so they open there too, under the marketplace's base address.
platform::router::LinkHooks window_link_hooks();

}  // namespace quilora::app
