/*
 * Defines the element tree that a component's render returns and the builder vocabulary for it. An
 * Element holds a variant of placeholder, element, text, component or fragment data plus an
 * optional key used to match siblings across renders. Builders take an Attrs list of modifiers,
 * which make_element folds into ElementData, and children of several shapes, which add_child
 * normalizes into one vector. component() stores a render function and its props in a slot that
 * can tell the diff whether two slots hold the same component and equal props. Macros generate one
 * builder per HTML tag and, in the svg namespace, per SVG tag.
 */
#pragma once
// The element tree a component returns: elements, text, components, fragments and
// placeholders. A value: build it, return it, the runtime diffs it against the last one.

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/reactive/detail/component_slot.hpp"
#include "platform/reactive/detail/copied_box.hpp"
#include "platform/reactive/event.hpp"
#include "platform/reactive/mutation.hpp"

namespace platform::reactive {

class Element;
using Handler = std::function<void(Event&)>;

// The svg builders pass this as their namespace, which make_element stores in the extras; HTML
// builders pass an empty string.
inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

// What few elements have: kept out of line, so that every element (and a list of them) is
// small.
struct ElementExtras {
  std::string ns;  // empty for HTML
  std::vector<std::pair<std::string, PropValue>> props;
  std::vector<std::pair<std::string, Handler>> listeners;
  std::optional<std::string> inner_html;  // when set, children are ignored
};

struct ElementData {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<Element> children;
  detail::CopiedBox<ElementExtras> extras;  // null when the element has none of them

  // Without extras this returns a function-static empty string, so the reference stays valid
  // whatever happens to this object.
  const std::string& ns() const noexcept {
    static const std::string html;
    return extras.get() != nullptr ? extras.get()->ns : html;
  }
};
struct TextData {
  std::string content;
};
struct ComponentData {
  detail::ComponentSlot component;
};
struct FragmentData {
  std::vector<Element> children;
};
struct PlaceholderData {};

class Element {
 public:
  using Node = std::variant<PlaceholderData, ElementData, TextData, ComponentData, FragmentData>;

  Element() = default;  // a placeholder: renders nothing
  Element(ElementData data) : node_(std::move(data)) {}
  Element(TextData data) : node_(std::move(data)) {}
  Element(ComponentData&& data) : node_(std::move(data)) {}  // props kept inline: moved once
  // Copies the whole slot, the props included.
  Element(const ComponentData& data) : node_(data) {}
  Element(FragmentData data) : node_(std::move(data)) {}
  // Leaves node_ default-constructed, which holds PlaceholderData as the variant's first
  // alternative, the same as Element().
  Element(PlaceholderData) {}

  Node& node() noexcept { return node_; }
  const Node& node() const noexcept { return node_; }
  // Unset for unkeyed elements; the key is stored here, beside the node variant, so any kind of
  // node can carry one.
  const std::optional<std::string>& key() const noexcept { return key_; }
  void set_key(std::string key) { key_ = std::move(key); }

  // Siblings with keys are matched by key across renders: moved, not re-created.
  Element with_key(std::string key) && {
    // Callable only on a temporary, so the key is set and the element moved out in one expression:
    // text("x").with_key("row-1").
    key_ = std::move(key);
    return std::move(*this);
  }

 private:
  Node node_;
  std::optional<std::string> key_;
};

// ---- modifiers: attributes, properties, listeners, key, inner HTML ----

namespace mod {
// A modifier that does nothing: the default Attr, and what cls_if and when give for false.
struct None {};
struct Attribute {
  std::string name;
  std::string value;
};
// A boolean attribute (present or absent); `property` also sets the DOM property of that name.
struct BoolAttribute {
  std::string name;
  bool on;
  bool property;
};
struct Property {
  std::string name;
  PropValue value;
};
struct Listener {
  std::string event;
  Handler handler;
};
struct Key {
  std::string key;
};
struct InnerHtml {
  std::string html;
};
// The `value` attribute and the DOM property together.
struct Value {
  std::string text;
};
}  // namespace mod

struct Attr {
  using Kind = std::variant<mod::None, mod::Attribute, mod::BoolAttribute, mod::Property,
                            mod::Listener, mod::Key, mod::InnerHtml, mod::Value>;
  // A default Attr holds mod::None.
  Attr() = default;
  // Any modifier struct the variant can hold converts implicitly to Attr; the constraint keeps
  // unrelated types from matching this constructor.
  template <class K>
    requires std::is_constructible_v<Kind, K&&>
  Attr(K&& k) : kind(std::forward<K>(k)) {}
  Kind kind;
};

class Attrs {
 public:
  Attrs() = default;
  // Lets a braced list such as {cls("x"), id("y")} build an Attrs; requiring at least one argument
  // leaves the empty case to the default constructor.
  template <class... A>
    requires(sizeof...(A) > 0 && (std::is_convertible_v<A&&, Attr> && ...))
  Attrs(A&&... attrs) {
    items.reserve(sizeof...(A));
    (items.emplace_back(std::forward<A>(attrs)), ...);
  }
  std::vector<Attr> items;
};

Attr attr(std::string name, std::string value);
Attr cls(std::string classes);  // several cls() join with a space
Attr cls_if(bool on, std::string classes);
Attr id(std::string value);
Attr href(std::string value);
Attr type(std::string value);
Attr name(std::string value);
Attr role(std::string value);
Attr placeholder(std::string value);
Attr aria(std::string_view name, std::string value);  // aria-NAME
Attr data(std::string_view name, std::string value);  // data-NAME
Attr bool_attr(std::string name, bool on);
Attr disabled(bool on);  // attribute and property
Attr checked(bool on);   // attribute and property
Attr required(bool on);
Attr selected(bool on);
Attr value(std::string text);  // attribute and property
Attr prop(std::string name, PropValue value);
Attr key(std::string key);
Attr inner_html(std::string html);  // only for program-built content (JSON-LD)
// A false condition discards the given modifier and yields None.
inline Attr when(bool on, Attr a) { return on ? std::move(a) : Attr(); }

// A handler may take Event& or nothing; one taking nothing is wrapped in a mutable lambda so a
// functor that changes its own captured state still works.
template <class F>
Attr on(std::string event, F handler) {
  if constexpr (std::is_invocable_v<F&, Event&>) {
    return mod::Listener{std::move(event), Handler(std::move(handler))};
  } else {
    // Fails at compile time with this message when the handler fits neither form.
    static_assert(std::is_invocable_v<F&>, "a listener takes Event& or nothing");
    return mod::Listener{std::move(event), Handler([h = std::move(handler)](Event&) mutable { h(); })};
  }
}
template <class F> Attr on_click(F f) { return on("click", std::move(f)); }
template <class F> Attr on_input(F f) { return on("input", std::move(f)); }
template <class F> Attr on_change(F f) { return on("change", std::move(f)); }
template <class F> Attr on_submit(F f) { return on("submit", std::move(f)); }
template <class F> Attr on_keydown(F f) { return on("keydown", std::move(f)); }

// ---- children ----

namespace detail {
// A single element is appended as one child.
inline void add_child(std::vector<Element>& out, Element e) { out.push_back(std::move(e)); }
inline void add_child(std::vector<Element>& out, std::vector<Element> list) {
  if (out.empty()) {
    out = std::move(list);  // a list as the only child: no element is moved one by one
    return;
  }
  // Appends the list's elements after children already present.
  out.reserve(out.size() + list.size());
  for (auto& e : list) out.push_back(std::move(e));
}
// An empty optional adds no child, so a conditional child can be passed directly.
inline void add_child(std::vector<Element>& out, std::optional<Element> e) {
  if (e) out.push_back(std::move(*e));
}
// A string child becomes a text node; the const char* overload below does the same.
inline void add_child(std::vector<Element>& out, std::string s) {
  out.emplace_back(TextData{std::move(s)});
}
inline void add_child(std::vector<Element>& out, const char* s) {
  out.emplace_back(TextData{std::string(s)});
}
}  // namespace detail

// A type counts as a child when some add_child overload accepts it.
template <class T>
concept ChildLike = requires(std::vector<Element>& v, T&& t) { detail::add_child(v, std::forward<T>(t)); };

Element make_element(std::string tag, std::string ns, Attrs attrs, std::vector<Element> children);

// Reserves one slot per argument; a vector argument may still grow the result further.
template <class... C>
std::vector<Element> children_of(C&&... c) {
  std::vector<Element> out;
  out.reserve(sizeof...(C));
  (detail::add_child(out, std::forward<C>(c)), ...);
  return out;
}

// Any tag by name: el("dialog", {attrs}, children...).
template <class... C>
  requires(ChildLike<C> && ...)
Element el(std::string tag, Attrs attrs, C&&... c) {
  // An empty namespace makes this an HTML element.
  return make_element(std::move(tag), {}, std::move(attrs), children_of(std::forward<C>(c)...));
}

inline Element text(std::string content) { return Element(TextData{std::move(content)}); }
// A placeholder renders nothing but still holds a position among its siblings.
inline Element nothing() { return Element(); }
template <class... C>
  requires(ChildLike<C> && ...)
Element fragment(C&&... c) {
  // A fragment groups children without an element of its own; the vector overload below takes an
  // already-built list.
  return Element(FragmentData{children_of(std::forward<C>(c)...)});
}
inline Element fragment(std::vector<Element> children) {
  return Element(FragmentData{std::move(children)});
}

// ---- components ----

namespace detail {
// Holds a render function pointer and its props by value; copying the element copies the props.
template <class Props>
class ComponentOf final : public ComponentStorage<ComponentOf<Props>> {
 public:
  using Fn = Element (*)(const Props&);
  ComponentOf(Fn fn, Props props) : fn_(fn), props_(std::move(props)) {}
  // The same component means the same dynamic type and the same function pointer, so two functions
  // sharing one Props type are different components.
  bool same_component(const ComponentBase& other) const noexcept override {
    return typeid(other) == typeid(ComponentOf) && static_cast<const ComponentOf&>(other).fn_ == fn_;
  }
  bool same_props(const ComponentBase& other) const override {
    // Compares the stored props with Props' own ==.
    return static_cast<const ComponentOf&>(other).props_ == props_;
  }
  // Each call runs the function on the stored props.
  Element render() const override { return fn_(props_); }

 private:
  Fn fn_;
  Props props_;
};

class ComponentNoProps final : public ComponentStorage<ComponentNoProps> {
 public:
  using Fn = Element (*)();
  explicit ComponentNoProps(Fn fn) : fn_(fn) {}
  bool same_component(const ComponentBase& other) const noexcept override {
    return typeid(other) == typeid(ComponentNoProps) &&
           static_cast<const ComponentNoProps&>(other).fn_ == fn_;
  }
  // With no props there is nothing to compare, so props never cause a re-render.
  bool same_props(const ComponentBase&) const override { return true; }
  Element render() const override { return fn_(); }

 private:
  Fn fn_;
};
}  // namespace detail

// A child component: it renders again only when its props differ (==) or a signal it read
// changed. An element is a value: copying it copies the props.
template <class Props>
  requires std::equality_comparable<Props> && std::copy_constructible<Props>
Element component(Element (*fn)(const Props&), std::type_identity_t<Props> props) {
  // Built in place: props kept inline are moved once less.
  Element out{ComponentData{}};
  // Constructs the component inside the slot rather than moving a finished one in.
  std::get<ComponentData>(out.node()).component.emplace<detail::ComponentOf<Props>>(fn, std::move(props));
  return out;
}
// For a render function without props; the slot holds only the function pointer.
inline Element component(Element (*fn)()) {
  Element out{ComponentData{}};
  std::get<ComponentData>(out.node()).component.emplace<detail::ComponentNoProps>(fn);
  return out;
}

// ---- tags ----

#define PLATFORM_REACTIVE_TAG(fn, tag_name, ns_uri)                                             \
  template <class... C>                                                                         \
    requires(ChildLike<C> && ...)                                                               \
  Element fn(Attrs attrs = {}, C&&... c) {                                                      \
    return make_element(tag_name, std::string(ns_uri), std::move(attrs),                       \
                        children_of(std::forward<C>(c)...));                                    \
  }                                                                                             \
  template <class... C>                                                                         \
    requires(sizeof...(C) > 0 && (ChildLike<C> && ...))                                         \
  Element fn(C&&... c) {                                                                        \
    return make_element(tag_name, std::string(ns_uri), {}, children_of(std::forward<C>(c)...)); \
  }
// The builder's name is also its tag string. Of the two generated overloads, the first takes Attrs
// first (defaulting to none); the second, needing at least one argument, takes children only, so
// div(text("x")) builds without an Attrs.
#define PLATFORM_REACTIVE_HTML_TAG(fn) PLATFORM_REACTIVE_TAG(fn, #fn, "")

// Each line makes the pair of builders named after that HTML tag, such as a, div or main.
PLATFORM_REACTIVE_HTML_TAG(a)
PLATFORM_REACTIVE_HTML_TAG(abbr)
PLATFORM_REACTIVE_HTML_TAG(article)
PLATFORM_REACTIVE_HTML_TAG(aside)
PLATFORM_REACTIVE_HTML_TAG(b)
PLATFORM_REACTIVE_HTML_TAG(blockquote)
PLATFORM_REACTIVE_HTML_TAG(br)
PLATFORM_REACTIVE_HTML_TAG(button)
PLATFORM_REACTIVE_HTML_TAG(code)
PLATFORM_REACTIVE_HTML_TAG(dd)
PLATFORM_REACTIVE_HTML_TAG(details)
PLATFORM_REACTIVE_HTML_TAG(div)
PLATFORM_REACTIVE_HTML_TAG(dl)
PLATFORM_REACTIVE_HTML_TAG(dt)
PLATFORM_REACTIVE_HTML_TAG(em)
PLATFORM_REACTIVE_HTML_TAG(fieldset)
PLATFORM_REACTIVE_HTML_TAG(figcaption)
PLATFORM_REACTIVE_HTML_TAG(figure)
PLATFORM_REACTIVE_HTML_TAG(footer)
PLATFORM_REACTIVE_HTML_TAG(form)
PLATFORM_REACTIVE_HTML_TAG(h1)
PLATFORM_REACTIVE_HTML_TAG(h2)
PLATFORM_REACTIVE_HTML_TAG(h3)
PLATFORM_REACTIVE_HTML_TAG(h4)
PLATFORM_REACTIVE_HTML_TAG(h5)
PLATFORM_REACTIVE_HTML_TAG(h6)
PLATFORM_REACTIVE_HTML_TAG(header)
PLATFORM_REACTIVE_HTML_TAG(hr)
PLATFORM_REACTIVE_HTML_TAG(i)
PLATFORM_REACTIVE_HTML_TAG(img)
PLATFORM_REACTIVE_HTML_TAG(input)
PLATFORM_REACTIVE_HTML_TAG(label)
PLATFORM_REACTIVE_HTML_TAG(legend)
PLATFORM_REACTIVE_HTML_TAG(li)
PLATFORM_REACTIVE_HTML_TAG(main)
PLATFORM_REACTIVE_HTML_TAG(nav)
PLATFORM_REACTIVE_HTML_TAG(ol)
PLATFORM_REACTIVE_HTML_TAG(option)
PLATFORM_REACTIVE_HTML_TAG(p)
PLATFORM_REACTIVE_HTML_TAG(pre)
PLATFORM_REACTIVE_HTML_TAG(progress)
PLATFORM_REACTIVE_HTML_TAG(script)
PLATFORM_REACTIVE_HTML_TAG(section)
PLATFORM_REACTIVE_HTML_TAG(select)
PLATFORM_REACTIVE_HTML_TAG(small)
PLATFORM_REACTIVE_HTML_TAG(span)
PLATFORM_REACTIVE_HTML_TAG(strong)
PLATFORM_REACTIVE_HTML_TAG(summary)
PLATFORM_REACTIVE_HTML_TAG(table)
PLATFORM_REACTIVE_HTML_TAG(tbody)
PLATFORM_REACTIVE_HTML_TAG(td)
PLATFORM_REACTIVE_HTML_TAG(textarea)
PLATFORM_REACTIVE_HTML_TAG(tfoot)
PLATFORM_REACTIVE_HTML_TAG(th)
PLATFORM_REACTIVE_HTML_TAG(thead)
PLATFORM_REACTIVE_HTML_TAG(time)
PLATFORM_REACTIVE_HTML_TAG(tr)
PLATFORM_REACTIVE_HTML_TAG(ul)

namespace svg {
// Same builders as for HTML, with kSvgNamespace as the namespace, so make_element records it in
// the extras.
#define PLATFORM_REACTIVE_SVG_TAG(fn, tag_name) PLATFORM_REACTIVE_TAG(fn, tag_name, kSvgNamespace)
// Each line makes the builders for one SVG tag inside the svg namespace, such as svg::path.
PLATFORM_REACTIVE_SVG_TAG(svg, "svg")
PLATFORM_REACTIVE_SVG_TAG(path, "path")
PLATFORM_REACTIVE_SVG_TAG(circle, "circle")
PLATFORM_REACTIVE_SVG_TAG(rect, "rect")
PLATFORM_REACTIVE_SVG_TAG(line, "line")
PLATFORM_REACTIVE_SVG_TAG(polyline, "polyline")
PLATFORM_REACTIVE_SVG_TAG(polygon, "polygon")
PLATFORM_REACTIVE_SVG_TAG(g, "g")
#undef PLATFORM_REACTIVE_SVG_TAG
}  // namespace svg

#undef PLATFORM_REACTIVE_HTML_TAG
#undef PLATFORM_REACTIVE_TAG

}  // namespace platform::reactive
