#pragma once
// What a click on an anchor does with its target.

#include <functional>
#include <string>
#include <string_view>

#include "platform/router/history.hpp"

namespace platform::router {

struct LinkHooks {
  // A target that leaves the window (http, https or mailto): the window opens it in the
  // system's default browser.
  std::function<void(const std::string& url)> open_external;
  // A file under "/downloads/" of the marketplace's site: not a route.
  std::function<void(const std::string& path)> open_download;
};

enum class LinkAction {
  Ignore,    // missing or empty target, "#...", a target of no known kind
  Navigate,  // starts with "/": pushed onto the history unchanged
  Download,  // starts with "/downloads/"
  External,  // an http, https or mailto address
};

LinkAction classify_link(std::string_view target);

// Applies the rule; hooks that are not set do nothing.
void follow_link(const std::string& target, const Navigator& navigator, const LinkHooks& hooks);

}  // namespace platform::router
