#include "platform/shell/launch.hpp"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include <spdlog/spdlog.h>

#include "platform/reactive/runtime.hpp"
#include "platform/shell/environment.hpp"
#include "platform/shell/paint_mark.hpp"
#include "platform/shell/webview_renderer.hpp"
#include "platform/log/log.hpp"

namespace platform::shell {

int launch(platform::reactive::Element root, LaunchOptions options) {
  apply_window_environment();
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "cannot open a window: no display (is DISPLAY set?)\n");
    return 1;
  }

  Window window(std::move(options.window));
  WebViewRenderer renderer(window.handle());
  std::optional<PaintMarkRenderer> marked;
  if (const auto descriptor = paint_mark_descriptor()) marked.emplace(renderer, window, *descriptor);
  platform::reactive::Runtime runtime(marked ? static_cast<platform::reactive::Renderer&>(*marked) : renderer);
  runtime.provide_context(window.handle());
  runtime.mount(std::move(root));

  window.on_message([&runtime](std::string_view message) {
    if (!runtime.deliver_message(message)) platform::log::target("platform::shell")->debug("ignoring a malformed page message");
  });
  window.on_closed([&runtime] {
    runtime.unmount();
    gtk_main_quit();
  });
  const WindowAttachment attachment = options.on_window ? options.on_window(window, runtime) : nullptr;

  window.show();
  gtk_main();
  return 0;
}

void end_process(int status) {
  spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) { logger->flush(); });
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace platform::shell
