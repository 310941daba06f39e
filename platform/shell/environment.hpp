#pragma once
// The environment the window needs before GTK and WebKit start.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::shell {

using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
using PathExists = std::function<bool(const std::string& path)>;

// The variables to set: GDK_BACKEND is always "x11" (the webview's input and menu code is X11-only);
// WEBKIT_DISABLE_DMABUF_RENDERER is "1" on a Wayland session that has "/dev/dri", where the DMA-BUF
// renderer under XWayland shows a blank page.
std::vector<std::pair<std::string, std::string>> window_environment(const EnvLookup& env,
                                                                    const PathExists& exists);

// Applies window_environment() to this process (setenv, overwriting).
void apply_window_environment();

}  // namespace platform::shell
