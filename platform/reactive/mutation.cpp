/*
 * Serializes mutations, mutation batches and head state to JSON for the page. Each mutation
 * becomes an array that starts with its operation name, followed by its fields in declaration
 * order. A batch becomes an array of these in the batch's order.
 */
#include "platform/reactive/mutation.hpp"

#include <type_traits>

namespace platform::reactive {
namespace {

nlohmann::json prop_json(const PropValue& v) {
  // Yields a JSON string, boolean or number, depending on which alternative the PropValue holds.
  return std::visit([](const auto& x) { return nlohmann::json(x); }, v);
}

}  // namespace

nlohmann::json to_json(const Mutation& mutation) {
  using nlohmann::json;
  return std::visit(
      [](const auto& m) -> json {
        using M = std::decay_t<decltype(m)>;
        // The if-constexpr chain picks one branch at compile time for each variant alternative;
        // any alternative not matched above is written by the final else as scroll_to_top.
        if constexpr (std::is_same_v<M, op::Create>) return json::array({"create", m.id, m.tag, m.ns});
        else if constexpr (std::is_same_v<M, op::Text>) return json::array({"text", m.id, m.content});
        else if constexpr (std::is_same_v<M, op::Placeholder>) return json::array({"placeholder", m.id});
        else if constexpr (std::is_same_v<M, op::SetAttr>) return json::array({"set_attr", m.id, m.name, m.value});
        else if constexpr (std::is_same_v<M, op::RemoveAttr>) return json::array({"remove_attr", m.id, m.name});
        else if constexpr (std::is_same_v<M, op::SetProp>) {
          // seq is written only when it is nonzero: seq 0 gives ["set_prop", 5, "value", "x"],
          // while seq 7 gives ["set_prop", 5, "value", "x", 7].
          if (m.seq == 0) return json::array({"set_prop", m.id, m.name, prop_json(m.value)});
          return json::array({"set_prop", m.id, m.name, prop_json(m.value), m.seq});
        }
        else if constexpr (std::is_same_v<M, op::SetText>) return json::array({"set_text", m.id, m.content});
        else if constexpr (std::is_same_v<M, op::Append>) return json::array({"append", m.parent, m.child});
        else if constexpr (std::is_same_v<M, op::InsertBefore>) return json::array({"insert_before", m.parent, m.child, m.before});
        else if constexpr (std::is_same_v<M, op::Remove>) return json::array({"remove", m.id});
        else if constexpr (std::is_same_v<M, op::Replace>) return json::array({"replace", m.old_id, m.new_id});
        else if constexpr (std::is_same_v<M, op::Listen>) return json::array({"listen", m.id, m.event});
        else if constexpr (std::is_same_v<M, op::Unlisten>) return json::array({"unlisten", m.id, m.event});
        else if constexpr (std::is_same_v<M, op::SetInnerHtml>) return json::array({"set_inner_html", m.id, m.html});
        else return json::array({"scroll_to_top"});
      },
      mutation);
}

nlohmann::json to_json(const MutationBatch& batch) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& m : batch) out.push_back(to_json(m));
  return out;
}

nlohmann::json to_json(const HeadState& head) {
  nlohmann::json nodes = nlohmann::json::array();
  for (const auto& node : head.nodes) {
    nlohmann::json attrs = nlohmann::json::object();
    // Attributes become a JSON object, so a repeated attribute name keeps only its last value.
    for (const auto& [k, v] : node.attrs) attrs[k] = v;
    nodes.push_back(nlohmann::json::array({node.tag, attrs}));
  }
  // A missing title is written as JSON null rather than left out.
  return {{"title", head.title ? nlohmann::json(*head.title) : nlohmann::json(nullptr)},
          {"nodes", std::move(nodes)}};
}

}  // namespace platform::reactive
