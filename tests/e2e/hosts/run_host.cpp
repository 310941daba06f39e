/*
 * Runs the program's normal start-up with a TestHook attached. After process conditions and
 * logging are set up, a missing or invalid hook descriptor ends the process with status 2.
 * Otherwise launch builds the window, on_window attaches the hook, and launch's result becomes the
 * exit status.
 */
#include "tests/e2e/hosts/run_host.hpp"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "desktop/src/logging/install_logging.hpp"
#include "desktop/src/process_conditions.hpp"
#include "platform/reactive/runtime.hpp"
#include "platform/shell/launch.hpp"
#include "tests/e2e/hook/test_hook.hpp"

namespace e2e {

void run_host(platform::reactive::Element root) {
  quilora::prepare_process_conditions();
  quilora::logging::install_logging();
  const auto fd = hook_fd_from_environment();
  if (!fd) {
    std::fprintf(stderr, "%s is not set\n", kHookFdVariable);
    platform::shell::end_process(2);
  }
  platform::shell::LaunchOptions options;
  if (const char* settle = std::getenv(kOffScreenSettleVariable)) {
    // There is no end check: text that is not a number gives 0 ms.
    options.window.off_screen_page_settles = std::chrono::milliseconds(std::strtol(settle, nullptr, 10));
  }
  options.on_window = [fd](platform::shell::Window& window, platform::reactive::Runtime& runtime) {
    // The hook is returned type-erased as a shared pointer for launch to hold.
    return std::static_pointer_cast<void>(std::make_shared<TestHook>(window, *fd, &runtime));
  };
  platform::shell::end_process(platform::shell::launch(std::move(root), std::move(options)));
}

}  // namespace e2e
