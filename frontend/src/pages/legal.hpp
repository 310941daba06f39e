#pragma once
// The shared layout of the terms and privacy pages: a title, the date line and numbered
// sections of paragraphs, sub-headings and lists.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/reactive/element.hpp"

namespace quilora::pages::legal {

struct Head {
  std::string title;           // document title, og:title and twitter:title
  std::string description;     // meta description
  std::string og_description;  // og:description and twitter:description
  std::string canonical;
};

// The nine head elements both legal pages declare, in their order.
void declare_head(const Head& head);

// div.legal-page: h1.page-title, p.legal-date, then the sections.
platform::reactive::Element page(std::string title, std::vector<platform::reactive::Element> sections);

// section.legal-section: an h2 heading, then the content. Call it qualified (legal::section):
// unqualified, argument-dependent lookup also finds the plain section tag.
template <class... C>
platform::reactive::Element section(std::string heading, C&&... content) {
  namespace rx = platform::reactive;
  return rx::section({rx::cls("legal-section")}, rx::h2(std::move(heading)),
                     std::forward<C>(content)...);
}

// A ul of plain items.
platform::reactive::Element list(std::initializer_list<const char*> items);

// A ul of items that each begin with a bold label: {label ending in ":", text starting " "}.
platform::reactive::Element labelled_list(
    std::initializer_list<std::pair<const char*, const char*>> items);

}  // namespace quilora::pages::legal
