#pragma once
// The row of page buttons under search and category results. A click writes the chosen page
// into the caller's signal (always, even the same number); the caller reloads on its change.

#include <cstdint>

#include "platform/reactive/element.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::ui {

struct PaginationProps {
  platform::reactive::Signal<std::uint64_t> current_page;  // counted from 1
  std::uint64_t total_pages = 0;
  bool operator==(const PaginationProps&) const = default;
};

// Nothing at all below two pages.
platform::reactive::Element Pagination(const PaginationProps& props);

inline platform::reactive::Element pagination(platform::reactive::Signal<std::uint64_t> current_page,
                                              std::uint64_t total_pages) {
  return platform::reactive::component(Pagination, PaginationProps{std::move(current_page), total_pages});
}

}  // namespace quilora::ui
