#pragma once
// Which page buttons the pagination row shows: at most seven numbers around the current page,
// plus jumps to the first and last page when they fall outside that window.

#include <cstdint>

namespace quilora::ui {

struct PageWindow {
  std::uint64_t first = 1;  // the window's first and last page, inclusive
  std::uint64_t last = 1;
  bool jump_to_first = false;  // "1" and an ellipsis before the window
  bool jump_to_last = false;   // an ellipsis and `total` after it
  std::uint64_t previous = 1;  // where "‹ Prev" and "Next ›" lead
  std::uint64_t next = 1;
  bool previous_disabled = false;
  bool next_disabled = false;

  bool operator==(const PageWindow&) const = default;
};

// For total >= 2. `current` may lie outside 1..total (0, or past the end): the window then
// marks no page as current and the arrows still lead somewhere sensible.
PageWindow page_window(std::uint64_t current, std::uint64_t total);

}  // namespace quilora::ui
