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
//
// It fails where the page fails: a hidden subtree (the content while suspended) is not found
// by queries; a click on a disabled control does nothing; a form with an empty required field
// or a value its input's type refuses is not submitted; a select shows the option its value
// and its options give, as the page's does; a checkbox's events carry "true" or "false".

#include <cstddef>
#include <cstdint>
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
  // it; on a submit button inside a form the form's submit follows if the form is valid.
  // A click on a disabled control does nothing.
  void click(std::string_view selector);
  // Types `text` as the input's new value: an input event. Throws for a disabled control.
  void input(std::string_view selector, std::string text);
  // Sets the value and fires change (an input left after typing); on a select it picks the
  // option of that value (input and change; throws when no option has it).
  void change(std::string_view selector, std::string text);
  // Sets a checkbox's or radio's state: input and change events.
  void set_checked(std::string_view selector, bool on);
  // Submits a form as pressing Enter in it does: nothing when the form is not valid.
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

  // Whether the form (or the form around the element) would be submitted by the page: every
  // enabled required field filled, every typed field (email, url, number) readable.
  bool form_valid(std::string_view selector) const;
  // A control (or the control around the element) that the page would not let be used.
  bool disabled(std::string_view selector) const;

  // ---- the page's own pace ----
  // Batches wait (as the page's next animation frame) until released; events fired meanwhile
  // meet the page as it is, as typing does in the window.
  void hold_batches() { holding_ = true; }
  // Applies the first `count` batches waiting (all by default) and stops holding when none wait.
  void release_batches(std::size_t count = static_cast<std::size_t>(-1));
  std::size_t held_batches() const noexcept { return held_.size(); }
  // How often a new page sent the page back to its top.
  std::size_t scrolls_to_top() const noexcept { return scrolls_to_top_; }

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
    // An option's selectedness, and whether the program set it (then attributes no longer do).
    bool selectedness = false;
    bool selectedness_dirty = false;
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
  void apply_now(const reactive::MutationBatch& batch);
  bool hidden(NodeId id) const;

  // Forms (test_dom_forms.cpp).
  std::optional<NodeId> enclosing(NodeId id, std::string_view tag) const;
  bool disabled_control(NodeId id) const;
  bool field_valid(NodeId id) const;
  bool form_valid_at(NodeId form) const;
  void submit_form(NodeId form, bool validate);
  std::vector<NodeId> options_of(NodeId select) const;
  std::string option_value(NodeId option) const;
  std::string select_value(NodeId select) const;
  void set_select_value(NodeId select, const std::string& value);
  void set_selectedness(NodeId option, bool on, bool by_program);
  void reset_select(NodeId select, std::optional<NodeId> inserted);
  void after_tree_change(NodeId parent, std::optional<NodeId> inserted);
  std::unordered_map<NodeId, Node> nodes_;
  std::vector<reactive::MutationBatch> batches_;
  reactive::HeadState head_;
  std::size_t head_updates_ = 0;
  std::map<std::string, std::string> root_attrs_;
  reactive::Runtime* runtime_ = nullptr;
  bool holding_ = false;
  std::vector<reactive::MutationBatch> held_;
  std::size_t scrolls_to_top_ = 0;
  std::uint64_t event_seq_ = 0;
  std::unordered_map<NodeId, std::uint64_t> sent_seq_;  // last value-carrying event per node
};

}  // namespace platform::testing
