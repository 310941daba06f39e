#pragma once
// The start-up mark for benchmarks/startup, taken by the program itself: with QUILORA_PAINT_MARK_FD
// naming an open descriptor, "painted\n" is written to it once the first content is on screen
// (applied, shown, styled by every stylesheet in the head, and two frames drawn since). Without the
// variable nothing changes.

#include <optional>

#include "platform/shell/window.hpp"

namespace platform::shell {

// The descriptor QUILORA_PAINT_MARK_FD names, when it is a number above 2 and open. It is made
// close-on-exec so that the web processes do not hold it.
std::optional<int> paint_mark_descriptor();

// Once the page has said "ready" (its inline content is applied by then; the rest was sent
// before the mark's script), waits in the page for the content to be painted and writes the mark.
class PaintMark {
 public:
  PaintMark(Window& window, int descriptor) : window_(window), descriptor_(descriptor) {}
  PaintMark(const PaintMark&) = delete;
  PaintMark& operator=(const PaintMark&) = delete;

  // The first call starts the wait; later ones (a reloaded page) do nothing.
  void page_ready();

 private:
  Window& window_;
  int descriptor_;
  bool started_ = false;
};

}  // namespace platform::shell
