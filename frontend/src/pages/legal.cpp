/*
 * Holds the building blocks shared by the legal pages. declare_head fills the document head from
 * one Head record. page, list and labelled_list build the markup that the header's section
 * template fills with content.
 */
#include "frontend/src/pages/legal.hpp"

#include "platform/head/head.hpp"

namespace quilora::pages::legal {

namespace rx = platform::reactive;
namespace head = platform::head;

// og:type and twitter:card are fixed. The other seven values come from the record: title is used
// three times and og_description twice.
void declare_head(const Head& h) {
  head::title(h.title);
  head::meta_name("description", h.description);
  head::meta_property("og:title", h.title);
  head::meta_property("og:description", h.og_description);
  head::meta_property("og:type", "website");
  head::meta_name("twitter:card", "summary");
  head::meta_name("twitter:title", h.title);
  head::meta_name("twitter:description", h.og_description);
  head::canonical(h.canonical);
}

rx::Element page(std::string title, std::vector<rx::Element> sections) {
  // The date line is the same fixed text on every page that uses this layout.
  return rx::div({rx::cls("legal-page")}, rx::h1({rx::cls("page-title")}, std::move(title)),
                 rx::p({rx::cls("legal-date")}, "Last updated: June 14, 2026"),
                 std::move(sections));
}

rx::Element list(std::initializer_list<const char*> items) {
  std::vector<rx::Element> out;
  for (const char* item : items) out.push_back(rx::li(item));
  return rx::ul(std::move(out));
}

rx::Element labelled_list(std::initializer_list<std::pair<const char*, const char*>> items) {
  std::vector<rx::Element> out;
  // The label and the text are adjacent children, so any space between them must come from the
  // text itself.
  for (const auto& [label, text] : items) out.push_back(rx::li(rx::strong(label), text));
  return rx::ul(std::move(out));
}

}  // namespace quilora::pages::legal
