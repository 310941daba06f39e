#pragma once
// The search results ("/search?..."): a heading, a filter sidebar (nine categories, a price
// range, "Apply Filters") and a grid of results with a pager. Every filter change searches again;
// a run still in flight is then abandoned.
//
// A new query from the navigation bar while the page is shown starts a new search: its text,
// page 1, the filters kept.

#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::pages::catalogue {

struct SearchProps {
  std::string query;  // the route's query as it stands in the path, not yet decoded
  bool operator==(const SearchProps&) const = default;
};

platform::reactive::Element SearchPage(const SearchProps& props);

}  // namespace quilora::pages::catalogue
