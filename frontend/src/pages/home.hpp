#pragma once
// The home page ("/") and the catch-all not-found page.

#include <string>
#include <vector>

#include "platform/reactive/element.hpp"

namespace quilora::pages {

// Head metadata and structured data, then the hero, the category grid, the featured listings
// (the only part that loads), the selling points and the desktop-app call to action.
platform::reactive::Element HomePage();

struct NotFoundProps {
  std::vector<std::string> seg{};  // the unmatched path's segments; the card never shows them
  bool operator==(const NotFoundProps&) const = default;
};

// A "404" card with a way home, kept out of search indexes.
platform::reactive::Element NotFoundPage(const NotFoundProps& props);

}  // namespace quilora::pages
