#include "platform/shell/paint_mark.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace platform::shell {
namespace {

// The content may already be in the page (inline), or still on its way as scripts, or hidden
// while a load is pending: the mark waits until it is there and shown, every stylesheet of the
// head has loaded (or failed), and then two more frames, the first of which draws it: the same
// as the bare page's DOMContentLoaded plus two frames. The deadline only keeps a broken page from
// hanging the bench.
constexpr std::string_view kWaitForPaint = R"(
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
const main = document.getElementById("main");
const started = performance.now();
while ((main.children.length === 0 || main.hasAttribute("hidden")) && performance.now() - started < 10000) {
  await frame();
}
for (const link of document.querySelectorAll('link[rel="stylesheet"]')) {
  if (link.sheet !== null) continue;
  await new Promise((resolve) => {
    link.addEventListener("load", resolve, { once: true });
    link.addEventListener("error", resolve, { once: true });
    setTimeout(resolve, 10000);
  });
}
await frame();
await frame();
return true;
)";

}  // namespace

std::optional<int> paint_mark_descriptor() {
  const char* text = std::getenv("QUILORA_PAINT_MARK_FD");
  if (text == nullptr) return std::nullopt;
  const std::string_view view(text);
  int fd = -1;
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), fd);
  if (error != std::errc() || end != view.data() + view.size() || fd <= 2) return std::nullopt;
  const int flags = fcntl(fd, F_GETFD);
  if (flags < 0) return std::nullopt;
  fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
  return fd;
}

void PaintMark::page_ready() {
  if (started_) return;
  started_ = true;
  const int fd = descriptor_;
  window_.call_function(std::string(kWaitForPaint), [fd](const ScriptResult&) {
    const ssize_t written = write(fd, "painted\n", 8);
    (void)written;
    close(fd);
  });
}

}  // namespace platform::shell
