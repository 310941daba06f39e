// A bare window for testing the page script: the shell and the test hook, no component runtime.
// The test drives the page through the hook and reads back the messages the page posted.

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

#include "platform/shell/environment.hpp"
#include "platform/shell/window.hpp"
#include "tests/e2e/hook/test_hook.hpp"

int main() {
  platform::shell::apply_window_environment();
  gtk_init(nullptr, nullptr);

  platform::shell::WindowConfig config;
  if (const char* assets = std::getenv("QUILORA_E2E_ASSETS")) config.asset_folder = assets;
  platform::shell::Window window(config);

  const auto fd = e2e::hook_fd_from_environment();
  if (!fd) {
    std::fprintf(stderr, "%s is not set\n", e2e::kHookFdVariable);
    return 2;
  }
  e2e::TestHook hook(window, *fd);
  window.on_closed([] { gtk_main_quit(); });
  window.show();
  gtk_main();
  return 0;
}
