#pragma once
// The runtime behind Runtime: scheduling, render passes, the diff, suspense, effects and
// event dispatch. Internal; page code uses the hooks and the element builders.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/reactive/detail/observer.hpp"
#include "platform/reactive/detail/scope.hpp"
#include "platform/reactive/detail/vnode.hpp"
#include "platform/reactive/element.hpp"
#include "platform/reactive/page_event.hpp"
#include "platform/reactive/renderer.hpp"

namespace platform::reactive::detail {

// Something that runs after the pass has reached the page.
class EffectBase : public Observer {
 public:
  EffectBase(RuntimeCore& rt, Scope* owner) : rt_(&rt), owner_(owner) {}
  void notify() override;
  void run();
  bool due() const noexcept { return due_; }
  std::function<void()> fn;

 private:
  RuntimeCore* rt_;
  Scope* owner_;
  bool due_ = true;
};

// Loads and memos refresh at the start of a pass, before any component renders.
class Refreshable : public Observer {
 public:
  virtual void refresh() = 0;
};

class RuntimeCore : public std::enable_shared_from_this<RuntimeCore> {
 public:
  explicit RuntimeCore(Renderer& renderer);
  ~RuntimeCore();

  // Entry points (Runtime forwards here).
  void mount(Element root);
  void page_ready();
  bool deliver_event(const PageEvent& event);
  void unmount();

  // Scheduling.
  void schedule();
  void mark_dirty(Scope& scope);
  void mark_refresh(std::weak_ptr<Refreshable> item);
  void add_effect(std::weak_ptr<EffectBase> effect);
  void suspended_changed(int delta) { suspended_scopes_ += delta; }
  void head_changed() { head_dirty_ = true; }

  // Scopes.
  std::uint64_t register_scope(Scope& scope);
  void unregister_scope(Scope& scope);

  // Links: the most recent live handler receives anchor targets.
  std::uint64_t add_link_handler(std::function<void(const std::string&)> handler);
  void remove_link_handler(std::uint64_t token);
  // Hands the target to that handler, as a click on an anchor with this href does.
  void follow_link(const std::string& target);

  // A path other than the last one sends the page back to its top.
  void set_location(std::string path);
  const std::string& location() const noexcept { return location_; }
  void set_root_attribute(const std::string& name, const std::optional<std::string>& value);

  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> root_contexts;

  // Statistics for tests and benchmarks.
  std::uint64_t passes() const noexcept { return passes_; }
  // The content is in the page and not hidden by a suspension.
  bool content_shown() const noexcept { return root_ != nullptr && placed_ && visible_; }

 private:
  friend class Patcher;
  void run_pass();
  void recycle_batch(MutationBatch&& batch);
  void render_dirty_scopes();
  void place_content();
  void apply_suspense();
  void send_head();
  void run_effects();
  void collect_head(const VNode& node, HeadState& out) const;

  // Diff (patch.cpp).
  struct DomPos {
    NodeId parent = kRootNode;
    std::optional<NodeId> anchor;  // insert before this; nullopt appends
    // When set, the anchor is the page node after this one, found only if needed.
    const VNode* after = nullptr;
    // When set, the anchor is this node's first page node, found only if needed: a pass that
    // changes nothing in a long list then reads no sibling's subtree.
    const VNode* before = nullptr;
  };
  std::optional<NodeId> resolve_anchor(const DomPos& pos) const {
    if (pos.before != nullptr) return first_node(*pos.before);
    return pos.after != nullptr ? anchor_after(*pos.after) : pos.anchor;
  }
  std::unique_ptr<VNode> create(Element&& element, VNode* parent, Scope* owner);
  void emit_node(VNode& node);
  void emit_late_props(VNode& node);
  void emit_live_prop(VNode& node, const std::string& name, const PropValue& value);
  bool live_prop_differs(const VNode& node, const std::string& name, const PropValue& value,
                         const PropValue* previous) const;
  void check_live_props();
  void materialize(VNode& node);
  void patch(VNode& node, Element&& element, DomPos pos);
  void patch_slot(std::unique_ptr<VNode>& slot, Element&& element, DomPos pos, VNode* parent,
                  Scope* owner);
  void patch_children(VNode& host, std::vector<Element>&& children, DomPos pos);
  void patch_element(VNode& node, ElementData&& data);
  void render_scope_first(Scope& scope);
  void render_scope_update(Scope& scope, DomPos pos);
  Element run_render(Scope& scope);
  void report_render_error(Scope& scope, const std::string& message);
  void insert_top(NodeId parent, const VNode& node, std::optional<NodeId> anchor);
  void remove_node(std::unique_ptr<VNode> node);
  void forget(VNode& node);
  void top_nodes(const VNode& node, std::vector<NodeId>& out) const;
  NodeId first_node(const VNode& node) const;
  NodeId dom_parent(const VNode& node) const;
  std::optional<NodeId> anchor_after(const VNode& node) const;
  NodeId allocate(VNode& node);
  void emit(Mutation m) {
    if (emit_) batch_.push_back(std::move(m));
  }

  Renderer& renderer_;
  std::optional<Element> pending_root_;
  std::unique_ptr<VNode> root_;
  bool ready_ = false;
  // The content's nodes are in the page (shown or hidden).
  bool placed_ = false;
  // The page's root element is not hidden: the page template starts it visible.
  bool visible_ = true;
  // The content has been visible once: effects wait for this, and only for this.
  bool first_shown_ = false;
  bool emit_ = false;
  bool pass_posted_ = false;
  bool in_pass_ = false;
  NodeId next_id_ = 1;
  std::unordered_map<NodeId, VNode*> nodes_;
  MutationBatch batch_;
  static constexpr std::size_t kKeptBatchCapacity = 64;
  std::unordered_map<std::uint64_t, Scope*> scopes_;
  std::uint64_t next_scope_id_ = 1;
  std::vector<std::uint64_t> dirty_;
  std::vector<std::weak_ptr<Refreshable>> refresh_;
  std::vector<std::weak_ptr<EffectBase>> effects_;
  bool effects_due_ = false;
  int suspended_scopes_ = 0;
  bool head_dirty_ = true;
  std::optional<HeadState> last_head_;
  // Set on the document element; a new page gets them again.
  std::map<std::string, std::string> root_attributes_;
  std::vector<std::pair<std::uint64_t, std::function<void(const std::string&)>>> link_handlers_;
  std::uint64_t next_link_token_ = 1;
  std::string location_;
  bool scroll_to_top_ = false;
  // Elements whose live state an event reported: checked against their declared state at the
  // end of the pass, so that a refused edit is put back.
  std::vector<NodeId> live_checks_;
  std::uint64_t passes_ = 0;
};

// The runtime of the scope that is running (render, effect, handler), or null.
RuntimeCore* current_runtime() noexcept;

}  // namespace platform::reactive::detail
