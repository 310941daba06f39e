/*
 * Computes which page numbers and arrows the pagination row shows.
 */
#include "frontend/src/ui/page_window.hpp"

#include <algorithm>

namespace quilora::ui {

PageWindow page_window(std::uint64_t current, std::uint64_t total) {
  PageWindow w;
  // With total 20, current 3 gives pages 1..7, current 10 gives 7..13 and current 19 gives 14..20.
  if (total < 8 || current < 5) {
    w.first = 1;
  } else if (current < total - 3) {  // current + 3 < total, without overflow
    w.first = current - 3;
  } else {
    w.first = total - 6;
  }
  w.last = std::min(w.first + 6, total);
  w.jump_to_first = w.first >= 2;
  w.jump_to_last = w.last < total;
  // The max keeps previous at 1 for a current of 0 or 1 instead of wrapping below zero.
  w.previous = std::max<std::uint64_t>(current, 2) - 1;
  w.next = current < total ? current + 1 : total;
  w.previous_disabled = current < 2;
  w.next_disabled = current >= total;
  return w;
}

}  // namespace quilora::ui
