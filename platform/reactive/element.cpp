/*
 * Folds a list of modifiers into the data of one element and defines the small factory functions
 * that make those modifiers. Modifiers apply in order, so a later one of the same name replaces an
 * earlier one, except that class values join with a space and two listeners for one event both
 * run. The extras record is allocated only when a namespace, property, listener or inner HTML
 * needs it, so a plain element keeps it null. The key is held aside and set on the finished
 * Element, since it lives there rather than in the data.
 */
#include "platform/reactive/element.hpp"

#include <algorithm>

namespace platform::reactive {
namespace {

// An existing entry keeps its position and only its value changes; a new name is appended, so
// attribute order follows first appearance.
template <class V>
void set_pair(std::vector<std::pair<std::string, V>>& list, std::string name, V value) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
  if (it != list.end()) {
    it->second = std::move(value);
  } else {
    list.emplace_back(std::move(name), std::move(value));
  }
}

// Removes every entry with this name.
void remove_pair(std::vector<std::pair<std::string, std::string>>& list, const std::string& name) {
  std::erase_if(list, [&](const auto& p) { return p.first == name; });
}

}  // namespace

Element make_element(std::string tag, std::string ns, Attrs attrs, std::vector<Element> children) {
  ElementData data;
  data.tag = std::move(tag);
  // An empty namespace means HTML and leaves extras untouched.
  if (!ns.empty()) data.extras.get_or_make().ns = std::move(ns);
  data.children = std::move(children);
  std::optional<std::string> element_key;
  for (auto& a : attrs.items) {
    std::visit(
        [&](auto& m) {
          using M = std::decay_t<decltype(m)>;
          if constexpr (std::is_same_v<M, mod::Attribute>) {
            // Class values concatenate: cls("a") then cls("b") gives "a b"; an empty value adds
            // nothing, and an empty existing value gets no leading space.
            if (m.name == "class") {
              auto it = std::find_if(data.attrs.begin(), data.attrs.end(),
                                     [](const auto& p) { return p.first == "class"; });
              if (it != data.attrs.end()) {
                if (!m.value.empty()) {
                  if (!it->second.empty()) it->second += ' ';
                  it->second += m.value;
                }
                // Already joined into the existing entry, so set_pair must not overwrite it.
                return;
              }
            }
            set_pair(data.attrs, std::move(m.name), std::move(m.value));
          } else if constexpr (std::is_same_v<M, mod::BoolAttribute>) {
            // On means present with an empty value; off removes any earlier entry, so a later
            // false cancels an earlier true.
            if (m.on) {
              set_pair(data.attrs, m.name, std::string());
            } else {
              remove_pair(data.attrs, m.name);
            }
            // The property is recorded for both states, so checked(false) sends an explicit false
            // rather than leaving the property alone.
            if (m.property) set_pair(data.extras.get_or_make().props, std::move(m.name), PropValue(m.on));
          } else if constexpr (std::is_same_v<M, mod::Property>) {
            set_pair(data.extras.get_or_make().props, std::move(m.name), std::move(m.value));
          } else if constexpr (std::is_same_v<M, mod::Listener>) {
            auto& listeners = data.extras.get_or_make().listeners;
            auto it = std::find_if(listeners.begin(), listeners.end(),
                                   [&](const auto& p) { return p.first == m.event; });
            // The first listener for an event is stored as is; later ones are wrapped into a chain
            // that runs them in order of appearance.
            if (it == listeners.end()) {
              listeners.emplace_back(std::move(m.event), std::move(m.handler));
            } else {
              // Two listeners of one type on one element both run, in order.
              it->second = [first = std::move(it->second), second = std::move(m.handler)](Event& e) {
                first(e);
                second(e);
              };
            }
          } else if constexpr (std::is_same_v<M, mod::Key>) {
            // With several keys the last one wins.
            element_key = std::move(m.key);
          } else if constexpr (std::is_same_v<M, mod::InnerHtml>) {
            data.extras.get_or_make().inner_html = std::move(m.html);
          } else if constexpr (std::is_same_v<M, mod::Value>) {
            // The attribute gets a copy before the property takes the text by move; swapping these
            // two lines would leave the attribute empty.
            set_pair(data.attrs, std::string("value"), m.text);
            set_pair(data.extras.get_or_make().props, std::string("value"), PropValue(std::move(m.text)));
          }
        },
        a.kind);
  }
  Element out(std::move(data));
  if (element_key) out.set_key(std::move(*element_key));
  return out;
}

Attr attr(std::string name, std::string value) { return mod::Attribute{std::move(name), std::move(value)}; }
Attr cls(std::string classes) { return mod::Attribute{"class", std::move(classes)}; }
// A false condition gives a None modifier, which matches no branch in make_element and so changes
// nothing.
Attr cls_if(bool on, std::string classes) { return on ? cls(std::move(classes)) : Attr(); }
Attr id(std::string value) { return attr("id", std::move(value)); }
Attr href(std::string value) { return attr("href", std::move(value)); }
Attr type(std::string value) { return attr("type", std::move(value)); }
Attr name(std::string value) { return attr("name", std::move(value)); }
Attr role(std::string value) { return attr("role", std::move(value)); }
Attr placeholder(std::string value) { return attr("placeholder", std::move(value)); }
// aria("label", "Close") gives the attribute aria-label="Close"; data() builds data-NAME the same
// way.
Attr aria(std::string_view name, std::string value) {
  return attr("aria-" + std::string(name), std::move(value));
}
Attr data(std::string_view name, std::string value) {
  return attr("data-" + std::string(name), std::move(value));
}
// bool_attr and required set only the attribute; disabled, checked and selected also set the DOM
// property of the same name.
Attr bool_attr(std::string name, bool on) { return mod::BoolAttribute{std::move(name), on, false}; }
Attr disabled(bool on) { return mod::BoolAttribute{"disabled", on, true}; }
Attr checked(bool on) { return mod::BoolAttribute{"checked", on, true}; }
Attr required(bool on) { return mod::BoolAttribute{"required", on, false}; }
Attr selected(bool on) { return mod::BoolAttribute{"selected", on, true}; }
Attr prop(std::string name, PropValue value) { return mod::Property{std::move(name), std::move(value)}; }
Attr value(std::string text) { return mod::Value{std::move(text)}; }
Attr key(std::string key) { return mod::Key{std::move(key)}; }
Attr inner_html(std::string html) { return mod::InnerHtml{std::move(html)}; }

}  // namespace platform::reactive
