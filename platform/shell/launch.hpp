#pragma once
// The desktop launch: one window showing one component tree, until the user closes it.

#include <functional>
#include <memory>

#include "platform/reactive/element.hpp"
#include "platform/shell/window.hpp"

namespace platform::reactive {
class Runtime;
}

namespace platform::shell {

// Whatever a host attaches to the window; destroyed before the window is.
using WindowAttachment = std::shared_ptr<void>;

struct LaunchOptions {
  WindowConfig window;
  // Runs once the window and the runtime exist, before the page loads. Lets a host attach
  // things of its own to the window; the program itself passes nothing.
  std::function<WindowAttachment(Window&, platform::reactive::Runtime&)> on_window;
};

// Prepares the environment, opens the window, renders `root` once the page is ready and runs the
// UI loop until the window closes. Components find the window as the context WindowHandle.
// Returns the process's exit status: 0 after the window closed, 1 when no window can be opened.
int launch(platform::reactive::Element root, LaunchOptions options = {});

// Ends the process at once with `status` after flushing the C streams and the log. Blocking jobs
// still running on worker threads are not waited for: with the window gone nothing is left to save.
[[noreturn]] void end_process(int status);

}  // namespace platform::shell
