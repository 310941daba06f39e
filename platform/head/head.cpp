/*
 * Records page-head declarations made during rendering. Each helper builds a HeadEntry holding
 * either a title or a tag with attributes. It then appends that entry to the head list of the
 * scope returned by require_scope, so entries keep their call order.
 */
#include "platform/head/head.hpp"

#include "platform/reactive/detail/scope.hpp"

namespace platform::head {
namespace {

void declare(reactive::detail::HeadEntry entry) {
  reactive::detail::require_scope("a page-head declaration").head.push_back(std::move(entry));
}

void declare_node(std::string tag, Attributes attrs) {
  reactive::detail::HeadEntry entry;
  entry.node = reactive::HeadNode{std::move(tag), std::move(attrs)};
  declare(std::move(entry));
}

}  // namespace

void title(std::string text) {
  reactive::detail::HeadEntry entry;
  entry.title = std::move(text);
  declare(std::move(entry));
}

void meta(Attributes attrs) { declare_node("meta", std::move(attrs)); }
void meta_name(std::string name, std::string content) {
  // The attribute order is fixed here: name (or property) first, then content.
  meta({{"name", std::move(name)}, {"content", std::move(content)}});
}
void meta_property(std::string property, std::string content) {
  meta({{"property", std::move(property)}, {"content", std::move(content)}});
}
void link(Attributes attrs) { declare_node("link", std::move(attrs)); }
void stylesheet(std::string href) { link({{"rel", "stylesheet"}, {"href", std::move(href)}}); }
void canonical(std::string href) { link({{"rel", "canonical"}, {"href", std::move(href)}}); }

}  // namespace platform::head
