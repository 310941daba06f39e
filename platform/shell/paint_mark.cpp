#include "platform/shell/paint_mark.hpp"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace platform::shell {
namespace {

// The interpreter applies batches and the head on the next animation frame; once the content is
// shown, every stylesheet of the head must have loaded (or failed), then two more frames show that
// the styled content was drawn. The deadline only keeps a broken page from hanging the bench.
// Content that arrives while a load is pending stays hidden until the load ends: the mark waits
// for it to be shown.
constexpr std::string_view kWaitForPaint = R"(
const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));
const main = document.getElementById("main");
const started = performance.now();
do {
  await frame();
} while ((main.children.length === 0 || main.hasAttribute("hidden")) &&
         performance.now() - started < 10000);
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

PaintMarkRenderer::PaintMarkRenderer(platform::reactive::Renderer& inner, Window& window, int descriptor)
    : inner_(inner), window_(window), descriptor_(descriptor) {}

PaintMarkRenderer::~PaintMarkRenderer() {
  if (idle_source_ != 0) g_source_remove(idle_source_);
}

void PaintMarkRenderer::apply(const platform::reactive::MutationBatch& batch) {
  inner_.apply(batch);
  if (armed_ || batch.empty()) return;
  armed_ = true;
  // After the rest of this render pass: its head goes to the page first.
  idle_source_ = g_idle_add(&PaintMarkRenderer::start_waiting, this);
}

void PaintMarkRenderer::set_head(const platform::reactive::HeadState& head) { inner_.set_head(head); }

void PaintMarkRenderer::set_root_attribute(const std::string& name, const std::optional<std::string>& value) {
  inner_.set_root_attribute(name, value);
}

int PaintMarkRenderer::start_waiting(void* self) {
  auto& mark = *static_cast<PaintMarkRenderer*>(self);
  mark.idle_source_ = 0;
  const int fd = mark.descriptor_;
  mark.window_.call_function(std::string(kWaitForPaint), [fd](const ScriptResult&) {
    const ssize_t written = write(fd, "painted\n", 8);
    (void)written;
    close(fd);
  });
  return G_SOURCE_REMOVE;
}

}  // namespace platform::shell
