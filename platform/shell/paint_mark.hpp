#pragma once
// The start-up mark for benchmarks/startup, taken by the program itself: with QUILORA_PAINT_MARK_FD
// naming an open descriptor, "painted\n" is written to it once the first content is on screen
// (applied, styled by every stylesheet in the head, and two frames drawn since). Without the
// variable nothing changes.

#include <optional>

#include "platform/reactive/renderer.hpp"
#include "platform/shell/window.hpp"

namespace platform::shell {

// The descriptor QUILORA_PAINT_MARK_FD names, when it is a number above 2 and open. It is made
// close-on-exec so that the web processes do not hold it.
std::optional<int> paint_mark_descriptor();

// Passes everything on to `inner`; after the first batch with content, waits in the page for the
// paint and writes the mark.
class PaintMarkRenderer final : public platform::reactive::Renderer {
 public:
  PaintMarkRenderer(platform::reactive::Renderer& inner, Window& window, int descriptor);
  ~PaintMarkRenderer() override;
  PaintMarkRenderer(const PaintMarkRenderer&) = delete;
  PaintMarkRenderer& operator=(const PaintMarkRenderer&) = delete;

  void apply(const platform::reactive::MutationBatch& batch) override;
  void set_head(const platform::reactive::HeadState& head) override;
  void set_root_attribute(const std::string& name, const std::optional<std::string>& value) override;

 private:
  static int start_waiting(void* self);

  platform::reactive::Renderer& inner_;
  Window& window_;
  int descriptor_;
  bool armed_ = false;
  unsigned idle_source_ = 0;
};

}  // namespace platform::shell
