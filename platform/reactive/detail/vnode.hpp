#pragma once
// The mounted tree: what the page holds, node for node, plus the component scopes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/reactive/element.hpp"

namespace platform::reactive::detail {

class Scope;

struct VNode {
  enum class Kind : std::uint8_t { Placeholder, Element, Text, Component, Fragment };

  // What a pass reads of every unchanged child comes first, so that it shares a cache line.
  Kind kind = Kind::Placeholder;
  std::unique_ptr<Scope> scope;  // Component
  std::optional<std::string> key;
  NodeId id = 0;             // page node (element, text, placeholder) while shown; else 0
  VNode* parent = nullptr;   // structural parent (element, fragment or component host)
  Scope* owner = nullptr;    // the scope whose render produced this node

  // Element
  std::string tag;
  std::string ns;
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<std::pair<std::string, PropValue>> props;
  std::vector<std::pair<std::string, Handler>> listeners;
  std::optional<std::string> inner_html;
  // What the page last reported (by an event) or was last sent of the element's live state,
  // and the number of the page's last event from it. Declared values are compared with these.
  std::optional<std::string> page_value;
  std::optional<bool> page_checked;
  std::uint64_t page_seq = 0;
  // Text
  std::string text;
  // Element and fragment
  std::vector<std::unique_ptr<VNode>> children;

  VNode();
  ~VNode();
  VNode(const VNode&) = delete;
  VNode& operator=(const VNode&) = delete;
};

}  // namespace platform::reactive::detail
