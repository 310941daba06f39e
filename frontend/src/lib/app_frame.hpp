#pragma once
// The frame of every screen, with the pieces that differ between the window and tests passed in:
// what the routed area shows for a route, and where links that leave the window go.

#include <functional>

#include "frontend/src/lib/route/route.hpp"
#include "platform/reactive/element.hpp"
#include "platform/router/link_rule.hpp"

namespace quilora::app {

struct AppConfig {
  std::function<platform::reactive::Element(const Route&)> render_page;
  platform::router::LinkHooks links;
  // Fixed for the window's life.
  bool operator==(const AppConfig&) const noexcept { return true; }
};

// On its first render, in this order: the sign-in state (from the session file, with its save
// effect), the language (English), the theme (from the theme file), the in-window navigation
// handle, and the theme effect. Renders the stylesheet link into the head, then NavBar, the
// main element with the error boundary around the router, Footer and CookieConsent. It reads
// no signal, so it renders once.
platform::reactive::Element AppFrame(const AppConfig& config);

}  // namespace quilora::app
