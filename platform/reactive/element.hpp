#pragma once
// The element tree a component returns: elements, text, components, fragments and
// placeholders. A value: build it, return it, the runtime diffs it against the last one.

#include <concepts>
#include <cstddef>
#include <new>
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

#include "platform/reactive/event.hpp"
#include "platform/reactive/mutation.hpp"

namespace platform::reactive {

class Element;
using Handler = std::function<void(Event&)>;

inline constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";

namespace detail {
// A component function together with its props. Two nodes stand for the same component
// when they share the function; their props are then compared with ==.
class ComponentBase {
 public:
  virtual ~ComponentBase() = default;
  virtual bool same_component(const ComponentBase& other) const noexcept = 0;
  virtual bool same_props(const ComponentBase& other) const = 0;  // needs same_component
  virtual Element render() const = 0;

  // Storage, for ComponentSlot: a component small enough lives inside the slot, any other on
  // the heap. `where` is the slot's buffer.
  virtual ComponentBase* relocate(void* where) noexcept = 0;  // this is left destroyed or moved
  virtual ComponentBase* clone(void* where) const = 0;
  virtual void destroy() noexcept = 0;

 protected:
  ComponentBase() = default;
  ComponentBase(const ComponentBase&) = default;
  ComponentBase& operator=(const ComponentBase&) = default;
};

// Owns one component. Small props are kept in place, so that a list of cards costs no heap
// block per card and per render, and a mounted component's props sit next to its scope.
class ComponentSlot {
 public:
  static constexpr std::size_t kInlineSize = 112;  // the vtable, the function and 96 bytes of props
  static constexpr std::size_t kInlineAlign = alignof(void*);

  ComponentSlot() = default;
  ~ComponentSlot() { reset(); }
  ComponentSlot(ComponentSlot&& other) noexcept { take(other); }
  ComponentSlot& operator=(ComponentSlot&& other) noexcept {
    if (this != &other) {
      reset();
      take(other);
    }
    return *this;
  }
  ComponentSlot(const ComponentSlot& other) : ptr_(other.ptr_ ? other.ptr_->clone(buffer_) : nullptr) {}
  ComponentSlot& operator=(const ComponentSlot& other) {
    if (this != &other) {
      ComponentSlot copy(other);
      *this = std::move(copy);
    }
    return *this;
  }

  template <class C, class... A>
  void emplace(A&&... args) {
    reset();
    if constexpr (fits_inline<C>()) {
      ptr_ = ::new (static_cast<void*>(buffer_)) C(std::forward<A>(args)...);
    } else {
      ptr_ = new C(std::forward<A>(args)...);
    }
  }
  template <class C>
  static constexpr bool fits_inline() {
    return sizeof(C) <= kInlineSize && alignof(C) <= kInlineAlign && std::is_nothrow_move_constructible_v<C>;
  }

  void reset() noexcept {
    if (ptr_ != nullptr) std::exchange(ptr_, nullptr)->destroy();
  }
  explicit operator bool() const noexcept { return ptr_ != nullptr; }
  const ComponentBase* get() const noexcept { return ptr_; }
  const ComponentBase& operator*() const noexcept { return *ptr_; }
  const ComponentBase* operator->() const noexcept { return ptr_; }

 private:
  void take(ComponentSlot& other) noexcept {
    if (other.ptr_ != nullptr) ptr_ = std::exchange(other.ptr_, nullptr)->relocate(buffer_);
  }

  ComponentBase* ptr_ = nullptr;
  alignas(kInlineAlign) unsigned char buffer_[kInlineSize];
};
}  // namespace detail

// What few elements have: kept out of line, so that every element (and a list of them) is
// small.
struct ElementExtras {
  std::string ns;  // empty for HTML
  std::vector<std::pair<std::string, PropValue>> props;
  std::vector<std::pair<std::string, Handler>> listeners;
  std::optional<std::string> inner_html;  // when set, children are ignored
};

namespace detail {
// An owning pointer that copies what it points to.
template <class T>
class CopiedBox {
 public:
  CopiedBox() = default;
  CopiedBox(CopiedBox&&) noexcept = default;
  CopiedBox& operator=(CopiedBox&&) noexcept = default;
  CopiedBox(const CopiedBox& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
  CopiedBox& operator=(const CopiedBox& other) {
    if (this != &other) ptr_ = other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr;
    return *this;
  }
  T& get_or_make() {
    if (!ptr_) ptr_ = std::make_unique<T>();
    return *ptr_;
  }
  T* get() const noexcept { return ptr_.get(); }

 private:
  std::unique_ptr<T> ptr_;
};
}  // namespace detail

struct ElementData {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<Element> children;
  detail::CopiedBox<ElementExtras> extras;  // null when the element has none of them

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
  Element(const ComponentData& data) : node_(data) {}
  Element(FragmentData data) : node_(std::move(data)) {}
  Element(PlaceholderData) {}

  Node& node() noexcept { return node_; }
  const Node& node() const noexcept { return node_; }
  const std::optional<std::string>& key() const noexcept { return key_; }
  void set_key(std::string key) { key_ = std::move(key); }

  // Siblings with keys are matched by key across renders: moved, not re-created.
  Element with_key(std::string key) && {
    key_ = std::move(key);
    return std::move(*this);
  }

 private:
  Node node_;
  std::optional<std::string> key_;
};

// ---- modifiers: attributes, properties, listeners, key, inner HTML ----

namespace mod {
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
  Attr() = default;
  template <class K>
    requires std::is_constructible_v<Kind, K&&>
  Attr(K&& k) : kind(std::forward<K>(k)) {}
  Kind kind;
};

class Attrs {
 public:
  Attrs() = default;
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
inline Attr when(bool on, Attr a) { return on ? std::move(a) : Attr(); }

template <class F>
Attr on(std::string event, F handler) {
  if constexpr (std::is_invocable_v<F&, Event&>) {
    return mod::Listener{std::move(event), Handler(std::move(handler))};
  } else {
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
inline void add_child(std::vector<Element>& out, Element e) { out.push_back(std::move(e)); }
inline void add_child(std::vector<Element>& out, std::vector<Element> list) {
  if (out.empty()) {
    out = std::move(list);  // a list as the only child: no element is moved one by one
    return;
  }
  out.reserve(out.size() + list.size());
  for (auto& e : list) out.push_back(std::move(e));
}
inline void add_child(std::vector<Element>& out, std::optional<Element> e) {
  if (e) out.push_back(std::move(*e));
}
inline void add_child(std::vector<Element>& out, std::string s) {
  out.emplace_back(TextData{std::move(s)});
}
inline void add_child(std::vector<Element>& out, const char* s) {
  out.emplace_back(TextData{std::string(s)});
}
}  // namespace detail

template <class T>
concept ChildLike = requires(std::vector<Element>& v, T&& t) { detail::add_child(v, std::forward<T>(t)); };

Element make_element(std::string tag, std::string ns, Attrs attrs, std::vector<Element> children);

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
  return make_element(std::move(tag), {}, std::move(attrs), children_of(std::forward<C>(c)...));
}

inline Element text(std::string content) { return Element(TextData{std::move(content)}); }
inline Element nothing() { return Element(); }
template <class... C>
  requires(ChildLike<C> && ...)
Element fragment(C&&... c) {
  return Element(FragmentData{children_of(std::forward<C>(c)...)});
}
inline Element fragment(std::vector<Element> children) {
  return Element(FragmentData{std::move(children)});
}

// ---- components ----

namespace detail {
// The storage half of ComponentBase for a concrete component type.
template <class Self>
class ComponentStorage : public ComponentBase {
 public:
  ComponentBase* relocate(void* where) noexcept override {
    auto& self = static_cast<Self&>(*this);
    if constexpr (ComponentSlot::fits_inline<Self>()) {
      auto* moved = ::new (where) Self(std::move(self));
      self.~Self();
      return moved;
    } else {
      return &self;
    }
  }
  ComponentBase* clone(void* where) const override {
    const auto& self = static_cast<const Self&>(*this);
    if constexpr (ComponentSlot::fits_inline<Self>()) {
      return ::new (where) Self(self);
    } else {
      return new Self(self);
    }
  }
  void destroy() noexcept override {
    auto& self = static_cast<Self&>(*this);
    if constexpr (ComponentSlot::fits_inline<Self>()) {
      self.~Self();
    } else {
      delete &self;
    }
  }
};

template <class Props>
class ComponentOf final : public ComponentStorage<ComponentOf<Props>> {
 public:
  using Fn = Element (*)(const Props&);
  ComponentOf(Fn fn, Props props) : fn_(fn), props_(std::move(props)) {}
  bool same_component(const ComponentBase& other) const noexcept override {
    return typeid(other) == typeid(ComponentOf) && static_cast<const ComponentOf&>(other).fn_ == fn_;
  }
  bool same_props(const ComponentBase& other) const override {
    return static_cast<const ComponentOf&>(other).props_ == props_;
  }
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
  std::get<ComponentData>(out.node()).component.emplace<detail::ComponentOf<Props>>(fn, std::move(props));
  return out;
}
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
#define PLATFORM_REACTIVE_HTML_TAG(fn) PLATFORM_REACTIVE_TAG(fn, #fn, "")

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
#define PLATFORM_REACTIVE_SVG_TAG(fn, tag_name) PLATFORM_REACTIVE_TAG(fn, tag_name, kSvgNamespace)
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
