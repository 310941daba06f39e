#pragma once
// One render pass's changes to the page, in the form every renderer receives them.
// The JSON form (to_json) is the contract of PAGE_PROTOCOL.md.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform::reactive {

// Positive, never reused within one page load. 0 is the page's root element (#main).
using NodeId = std::uint64_t;
inline constexpr NodeId kRootNode = 0;

// A DOM property value: `value` is a string, `checked`/`disabled` are booleans.
using PropValue = std::variant<std::string, bool, double>;

namespace op {
struct Create { NodeId id; std::string tag; std::string ns; bool operator==(const Create&) const = default; };
struct Text { NodeId id; std::string content; bool operator==(const Text&) const = default; };
struct Placeholder { NodeId id; bool operator==(const Placeholder&) const = default; };
struct SetAttr { NodeId id; std::string name; std::string value; bool operator==(const SetAttr&) const = default; };
struct RemoveAttr { NodeId id; std::string name; bool operator==(const RemoveAttr&) const = default; };
// `seq` (for `value` and `checked`): the number of the page's last event from this node that
// the program had seen; 0 when none.
struct SetProp { NodeId id; std::string name; PropValue value; std::uint64_t seq = 0; bool operator==(const SetProp&) const = default; };
struct SetText { NodeId id; std::string content; bool operator==(const SetText&) const = default; };
struct Append { NodeId parent; NodeId child; bool operator==(const Append&) const = default; };
struct InsertBefore { NodeId parent; NodeId child; NodeId before; bool operator==(const InsertBefore&) const = default; };
struct Remove { NodeId id; bool operator==(const Remove&) const = default; };
struct Replace { NodeId old_id; NodeId new_id; bool operator==(const Replace&) const = default; };
struct Listen { NodeId id; std::string event; bool operator==(const Listen&) const = default; };
struct Unlisten { NodeId id; std::string event; bool operator==(const Unlisten&) const = default; };
struct SetInnerHtml { NodeId id; std::string html; bool operator==(const SetInnerHtml&) const = default; };
// A new page was routed to: the page scrolls back to its top.
struct ScrollToTop { bool operator==(const ScrollToTop&) const = default; };
}  // namespace op

using Mutation = std::variant<op::Create, op::Text, op::Placeholder, op::SetAttr, op::RemoveAttr,
                              op::SetProp, op::SetText, op::Append, op::InsertBefore, op::Remove,
                              op::Replace, op::Listen, op::Unlisten, op::SetInnerHtml, op::ScrollToTop>;
using MutationBatch = std::vector<Mutation>;

// ["create", id, tag, ns], ["set_attr", id, name, value], ...
nlohmann::json to_json(const Mutation& mutation);
nlohmann::json to_json(const MutationBatch& batch);

// Page head as the renderer's setHead receives it.
struct HeadNode {
  std::string tag;  // "meta" or "link"
  std::vector<std::pair<std::string, std::string>> attrs;
  bool operator==(const HeadNode&) const = default;
};

struct HeadState {
  std::optional<std::string> title;
  std::vector<HeadNode> nodes;
  bool operator==(const HeadState&) const = default;
};

// {"title": string|null, "nodes": [[tag, {attr: value}], ...]}
nlohmann::json to_json(const HeadState& head);

}  // namespace platform::reactive
