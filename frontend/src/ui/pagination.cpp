/*
 * Renders the pagination row from the window that page_window computes: a previous arrow, an
 * optional jump to page 1, the numbered window, an optional jump to the last page and a next
 * arrow. Reading current_page during render subscribes the component, so writing a page through
 * any button redraws the row around it.
 */
#include "frontend/src/ui/pagination.hpp"

#include <string>
#include <vector>

#include "frontend/src/ui/page_window.hpp"

namespace quilora::ui {

using namespace platform::reactive;

namespace {

using PageSignal = Signal<std::uint64_t>;

// Every button, disabled or not, gets a handler that writes its fixed target page.
Attr go_to(PageSignal page, std::uint64_t target) {
  return on_click([page, target] { page.set(target); });
}

Element ellipsis() { return span({cls("page-ellipsis")}, "\u2026"); }

}  // namespace

Element Pagination(const PaginationProps& props) {
  const std::uint64_t current = props.current_page.get();
  const std::uint64_t total = props.total_pages;
  // Returns before page_window, which needs total >= 2.
  if (total < 2) return nothing();

  const PageWindow w = page_window(current, total);
  const PageSignal page = props.current_page;
  std::vector<Element> items;
  items.push_back(button({cls("page-btn"), disabled(w.previous_disabled),
                          aria("label", "Previous page"), go_to(page, w.previous)},
                         "\u2039 Prev"));
  if (w.jump_to_first) {
    items.push_back(button({cls("page-btn"), go_to(page, 1)}, "1"));
    items.push_back(ellipsis());
  }
  // Counting offsets instead of testing n <= last keeps n from wrapping past the largest value
  // when last sits at the top of the range.
  for (std::uint64_t i = 0; i <= w.last - w.first; ++i) {  // no overflow at the top of the range
    const std::uint64_t n = w.first + i;
    const bool is_current = n == current;
    const std::string label = std::to_string(n);
    items.push_back(button({cls(is_current ? "page-btn page-current" : "page-btn"),
                            aria("label", "Page " + label),
                            aria("current", is_current ? "page" : "false"), go_to(page, n)},
                           label));
  }
  if (w.jump_to_last) {
    items.push_back(ellipsis());
    items.push_back(button({cls("page-btn"), go_to(page, total)}, std::to_string(total)));
  }
  items.push_back(button({cls("page-btn"), disabled(w.next_disabled), aria("label", "Next page"),
                          go_to(page, w.next)},
                         "Next \u203A"));
  return nav({cls("pagination"), aria("label", "Search results pages")}, std::move(items));
}

}  // namespace quilora::ui
