#pragma once
// The listings of one category ("/categories/:path"), named by its slug alone: a heading, a grid
// of cards (always with the picture placeholder), an empty-state card, and a pager.
//
// The dispatch keys the page by its path, so another category is a new showing: page 1 and a
// fresh load.

#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::pages::catalogue {

struct CategoryProps {
  std::string path;  // the slug, percent-decoded
  bool operator==(const CategoryProps&) const = default;
};

platform::reactive::Element CategoryPage(const CategoryProps& props);

}  // namespace quilora::pages::catalogue
