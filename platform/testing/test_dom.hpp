#pragma once
// TestDom: an in-memory page that applies the runtime's batches exactly as the window's
// interpreter does, and lets a test query it and fire events at it.
//
//   TestApp app(component(Counter));           // mounts, reports the page ready, settles
//   app.dom().click("button.inc");
//   platform::async::run_until_idle();
//   EXPECT_EQ(app.dom().text("#count"), "1");
//
// A batch that breaks the page protocol (unknown id, id reused, node left unattached) aborts
// the test with a message: the diff must never produce one.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/reactive/mutation.hpp"
#include "platform/reactive/renderer.hpp"
#include "platform/reactive/runtime.hpp"
#include "platform/testing/selector.hpp"

namespace platform::testing {

using reactive::NodeId;
using reactive::PropValue;

class TestDom;

// A view of one node; valid until the next batch removes it.
class NodeRef {
 public:
  NodeRef(const TestDom& dom, NodeId id) : dom_(&dom), id_(id) {}
  NodeId id() const noexcept { return id_; }
  const std::string& tag() const;
  bool is_text() const;
  // textContent: the text of every text node below, in order (inner HTML as it was set).
  std::string text() const;
  std::optional<std::string> attr(std::string_view name) const;
  bool has_class(std::string_view cls) const;
  std::optional<PropValue> prop(std::string_view name) const;
  // The current value of an input (property, else attribute) and checked state.
  std::string value() const;
  bool checked() const;
  bool listens(std::string_view event) const;
  std::vector<NodeRef> children() const;  // elements and text, comments left out
  std::optional<NodeRef> parent() const;
  std::string html() const;  // outer HTML, for messages and snapshots

 private:
  const TestDom* dom_;
  NodeId id_;
};

class TestDom : public reactive::Renderer {
 public:
  TestDom();

  // Renderer.
  void apply(const reactive::MutationBatch& batch) override;
  void set_head(const reactive::HeadState& head) override;
  void set_root_attribute(const std::string& name, const std::optional<std::string>& value) override;

  // The page was loaded anew: every node and the head are gone (the runtime is told with
  // page_ready()).
  void reload();

  // Events fired at this page go to `runtime`.
  void connect(reactive::Runtime& runtime) { runtime_ = &runtime; }

  // ---- queries (within #main) ----
  std::vector<NodeRef> query_all(std::string_view selector) const;
  std::optional<NodeRef> query(std::string_view selector) const;
  NodeRef get(std::string_view selector) const;  // throws std::runtime_error when none matches
  bool exists(std::string_view selector) const { return query(selector).has_value(); }
  std::size_t count(std::string_view selector) const { return query_all(selector).size(); }
  std::string text(std::string_view selector) const { return get(selector).text(); }
  std::vector<std::string> texts(std::string_view selector) const;
  std::optional<std::string> attr(std::string_view selector, std::string_view name) const {
    return get(selector).attr(name);
  }
  NodeRef root() const { return NodeRef(*this, reactive::kRootNode); }
  std::string html() const;  // the inner HTML of #main

  // ---- events (each throws when nothing matches) ----
  // A click; on a checkbox it toggles it first (click, input, change), on a radio it checks
  // it; on a submit button inside a form the form's submit follows.
  void click(std::string_view selector);
  // Types `text` as the input's new value: an input event.
  void input(std::string_view selector, std::string text);
  // Sets the value and fires change (selects, or an input left after typing).
  void change(std::string_view selector, std::string text);
  // Sets a checkbox's or radio's state: input and change events.
  void set_checked(std::string_view selector, bool on);
  void submit(std::string_view selector);
  void key_down(std::string_view selector, std::string key);
  void fire(std::string_view selector, std::string type);

  // ---- head, document element, router ----
  const reactive::HeadState& head() const noexcept { return head_; }
  std::optional<std::string> title() const { return head_.title; }
  // The content of the meta whose name or property is `key`.
  std::optional<std::string> meta(std::string_view key) const;
  // The href of the first link with this rel.
  std::optional<std::string> link_href(std::string_view rel) const;
  std::optional<std::string> root_attribute(const std::string& name) const;
  // The path the router shows.
  std::string current_path() const;

  // ---- what was received ----
  const std::vector<reactive::MutationBatch>& batches() const noexcept { return batches_; }
  void clear_batches() { batches_.clear(); }
  std::size_t head_updates() const noexcept { return head_updates_; }
  std::size_t node_count() const noexcept { return nodes_.size(); }

  struct Node {
    enum class Kind { Element, Text, Comment } kind = Kind::Element;
    std::string tag;
    std::string ns;
    std::vector<std::pair<std::string, std::string>> attrs;
    std::map<std::string, PropValue> props;
    std::string text;
    std::optional<std::string> inner_html;
    std::vector<NodeId> children;
    std::optional<NodeId> parent;
    std::set<std::string> listening;
  };
  const Node& node(NodeId id) const;

 private:
  friend class NodeRef;
  Node& must(NodeId id, const char* op);
  void detach(NodeId id);
  void erase_subtree(NodeId id);
  [[noreturn]] void violation(const std::string& message) const;
  void collect(NodeId from, std::vector<NodeId>& out) const;
  bool matches(NodeId id, const std::vector<SimpleSelector>& chain, std::size_t index) const;
  void dispatch(NodeId target, std::string type);

  std::unordered_map<NodeId, Node> nodes_;
  std::vector<reactive::MutationBatch> batches_;
  reactive::HeadState head_;
  std::size_t head_updates_ = 0;
  std::map<std::string, std::string> root_attrs_;
  reactive::Runtime* runtime_ = nullptr;
};

}  // namespace platform::testing
