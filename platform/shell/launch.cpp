#include "platform/shell/launch.hpp"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <variant>

#include <spdlog/spdlog.h>

#include "platform/reactive/page_event.hpp"
#include "platform/reactive/runtime.hpp"
#include "platform/shell/environment.hpp"
#include "platform/shell/page_feed.hpp"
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
  // The content renders while the web process starts and goes into the page with its request.
  PageFeed feed(renderer);
  platform::reactive::Runtime runtime(feed);
  std::optional<PaintMark> mark;
  if (const auto descriptor = paint_mark_descriptor()) mark.emplace(window, *descriptor);
  runtime.provide_context(window.handle());
  runtime.mount(std::move(root));

  window.on_page_request([&feed] { return inline_page_content(feed.page_requested()); });
  window.on_page_lost([&feed, &runtime] {
    feed.start_page();
    runtime.page_ready();
  });
  window.on_message([&runtime, &feed, &mark, &window](std::string_view text) {
    const auto message = platform::reactive::parse_page_message(text);
    if (!message) {
      platform::log::target("platform::shell")->debug("ignoring a malformed page message");
    } else if (const auto* ready = std::get_if<platform::reactive::PageReady>(&*message)) {
      feed.page_ready(ready->holds);
      window.page_ready();
      if (mark) mark->page_ready();
    } else if (const auto* failed = std::get_if<platform::reactive::PageFailed>(&*message)) {
      // A page reports failures after its "ready"; one heard while the feed waits for a new
      // page's "ready" is about the page being replaced.
      if (feed.live()) window.page_failed(failed->error);
    } else if (const auto* shown = std::get_if<platform::reactive::PageShown>(&*message)) {
      window.page_shown(shown->page);
    } else {
      runtime.deliver_event(std::get<platform::reactive::PageEvent>(*message));
    }
  });
  window.on_closed([&runtime] {
    runtime.unmount();
    gtk_main_quit();
  });
  const WindowAttachment attachment = options.on_window ? options.on_window(window, runtime) : nullptr;

  // The page load is asked for first: the web process starts while the content renders (and its
  // first loads are under way).
  window.show();
  feed.start_page();
  runtime.page_ready();
  gtk_main();
  return 0;
}

void end_process(int status) {
  spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& logger) { logger->flush(); });
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace platform::shell
