// The diff: turns a new element tree into changes of the mounted tree and, while the
// content is in the page, into mutations.


#include <algorithm>
#include <exception>
#include <unordered_map>

#include "platform/reactive/detail/runtime_core.hpp"
#include "platform/log/log.hpp"

namespace platform::reactive::detail {
namespace {

// Maps the element's variant index to a node kind; index 0, and any index past 4, gives
// Placeholder.
VNode::Kind kind_of(const Element& e) {
  switch (e.node().index()) {
    case 1: return VNode::Kind::Element;
    case 2: return VNode::Kind::Text;
    case 3: return VNode::Kind::Component;
    case 4: return VNode::Kind::Fragment;
    default: return VNode::Kind::Placeholder;
  }
}

// Whether the old node can be patched in place instead of replaced: key and kind must match,
// elements also need the same tag and namespace, and components the same function, since patch
// compares their props later.
bool compatible(const VNode& v, const Element& e) {
  if (v.key != e.key() || v.kind != kind_of(e)) return false;
  if (v.kind == VNode::Kind::Element) {
    const auto& d = std::get<ElementData>(e.node());
    return v.tag == d.tag && v.ns == d.ns();
  }
  if (v.kind == VNode::Kind::Component) {
    return v.scope->component->same_component(*std::get<ComponentData>(e.node()).component);
  }
  return true;
}

// A select takes its value only from options that exist: its value goes after its children.
bool late_prop(const VNode& v, const std::string& name) {
  return name == "value" && v.tag == "select" && v.ns.empty();
}

// The two properties whose page-side state deliver_event records into page_value and page_checked.
bool live_prop(const std::string& name) { return name == "value" || name == "checked"; }

// Indices (into `seq`) of one longest strictly increasing subsequence, ignoring -1 entries.
std::vector<char> longest_increasing(const std::vector<int>& seq) {
  // tails[k] holds the index ending the lowest run of length k+1, and previous links each index to
  // the one before it. For [2,-1,0,1]: 0 is pushed, -1 skipped, 2 replaces 0, 3 extends with
  // previous[3]=2, so keep is [0,0,1,1].
  std::vector<char> keep(seq.size(), 0);
  std::vector<int> tails;     // index into seq of the tail of each length
  std::vector<int> previous(seq.size(), -1);
  for (int i = 0; i < static_cast<int>(seq.size()); ++i) {
    if (seq[i] < 0) continue;
    // An equal value replaces a tail instead of extending it, which keeps the run strictly
    // increasing.
    auto pos = std::lower_bound(tails.begin(), tails.end(), seq[i],
                                [&](int idx, int value) { return seq[idx] < value; });
    if (pos != tails.begin()) previous[i] = *(pos - 1);
    if (pos == tails.end()) tails.push_back(i);
    else *pos = i;
  }
  for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = previous[i]) keep[i] = 1;
  return keep;
}

// A pass over a long list reads, per child, its node, then its scope (the component and its
// props are held there): a chain of loads that mostly miss the cache after anything big ran.
// Each is asked for a few children ahead, so that they arrive while earlier children are
// compared.
void prefetch_ahead(const std::vector<std::unique_ptr<VNode>>& children, int i) {
  const int m = static_cast<int>(children.size());
  // Nodes eight ahead; scopes, held only by components, four ahead, as two requests 64 bytes
  // apart.
  if (i + 8 < m) __builtin_prefetch(children[i + 8].get());
  if (i + 4 < m && children[i + 4]->scope) {
    const auto* scope = reinterpret_cast<const char*>(children[i + 4]->scope.get());
    __builtin_prefetch(scope);
    __builtin_prefetch(scope + 64);
  }
}

}  // namespace

// Ids are given only while a pass emits, and 0 means no page counterpart. Entries in nodes_ are
// how events and live checks find a node by id.
NodeId RuntimeCore::allocate(VNode& node) {
  if (!emit_) return 0;
  node.id = next_id_++;
  nodes_.emplace(node.id, &node);
  return node.id;
}

// Creates the page node for this node alone; children are appended by the caller, and fragments
// and components have no page node of their own.
void RuntimeCore::emit_node(VNode& v) {
  switch (v.kind) {
    case VNode::Kind::Placeholder:
      if (allocate(v) != 0) emit(op::Placeholder{v.id});
      break;
    case VNode::Kind::Text:
      if (allocate(v) != 0) emit(op::Text{v.id, v.text});
      break;
    case VNode::Kind::Element:
      if (allocate(v) == 0) break;
      emit(op::Create{v.id, v.tag, v.ns});
      for (const auto& [n, val] : v.attrs) emit(op::SetAttr{v.id, n, val});
      for (const auto& [n, val] : v.props) {
        if (!late_prop(v, n)) emit_live_prop(v, n, val);
      }
      for (const auto& l : v.listeners) emit(op::Listen{v.id, l.first});
      if (v.inner_html) emit(op::SetInnerHtml{v.id, *v.inner_html});
      break;
    default:
      break;
  }
}

void RuntimeCore::emit_late_props(VNode& v) {
  if (v.id == 0) return;
  for (const auto& [n, val] : v.props) {
    if (late_prop(v, n)) emit_live_prop(v, n, val);
  }
}

// Sends a property; for live state (value, checked) the page is told which of its events the
// program had seen, and the program notes what the page now holds.
void RuntimeCore::emit_live_prop(VNode& v, const std::string& name, const PropValue& value) {
  if (!live_prop(name)) {
    emit(op::SetProp{v.id, name, value});
    return;
  }
  emit(op::SetProp{v.id, name, value, v.page_seq});
  if (name == "value" && std::holds_alternative<std::string>(value)) {
    v.page_value = std::get<std::string>(value);
  } else if (name == "checked" && std::holds_alternative<bool>(value)) {
    v.page_checked = std::get<bool>(value);
  }
}

// Whether a declared property must be sent: live state is compared with what the page holds,
// anything else with the last declaration.
bool RuntimeCore::live_prop_differs(const VNode& v, const std::string& name,
                                    const PropValue& value, const PropValue* previous) const {
  // For example, the user typed "ab" while the render still declares "a": the page holds "ab", so
  // "a" is sent again although the declaration is unchanged.
  if (name == "value" && v.page_value) return value != PropValue(*v.page_value);
  if (name == "checked" && v.page_checked) return value != PropValue(*v.page_checked);
  return previous == nullptr || *previous != value;
}

// Runs after a pass for elements that got value or checked events. Passing the declared value as
// its own previous means a property without page state never differs. Nodes removed meanwhile fail
// the lookup.
void RuntimeCore::check_live_props() {
  auto ids = std::exchange(live_checks_, {});
  for (auto id : ids) {
    auto it = nodes_.find(id);
    if (it == nodes_.end()) continue;
    VNode& v = *it->second;
    for (const auto& [n, val] : v.props) {
      if (live_prop(n) && live_prop_differs(v, n, val, &val)) emit_live_prop(v, n, val);
    }
  }
}

// Builds the node tree, consuming the element, and emits creation when the pass emits. Element
// children are appended here; the returned node's own top nodes are left for the caller to insert.
std::unique_ptr<VNode> RuntimeCore::create(Element&& element, VNode* parent, Scope* owner) {
  auto v = std::make_unique<VNode>();
  v->parent = parent;
  v->owner = owner;
  v->key = element.key();
  v->kind = kind_of(element);
  switch (v->kind) {
    case VNode::Kind::Placeholder:
      emit_node(*v);
      break;
    case VNode::Kind::Text:
      v->text = std::move(std::get<TextData>(element.node()).content);
      emit_node(*v);
      break;
    case VNode::Kind::Element: {
      auto& d = std::get<ElementData>(element.node());
      v->tag = std::move(d.tag);
      v->attrs = std::move(d.attrs);
      if (ElementExtras* x = d.extras.get()) {
        v->ns = std::move(x->ns);
        v->props = std::move(x->props);
        v->listeners = std::move(x->listeners);
        v->inner_html = std::move(x->inner_html);
      }
      emit_node(*v);
      if (!v->inner_html) {
        v->children.reserve(d.children.size());
        for (auto& child : d.children) {
          auto c = create(std::move(child), v.get(), owner);
          insert_top(v->id, *c, std::nullopt);
          v->children.push_back(std::move(c));
        }
      }
      emit_late_props(*v);
      break;
    }
    case VNode::Kind::Fragment: {
      auto& children = std::get<FragmentData>(element.node()).children;
      // first_node relies on every fragment having a front child.
      if (children.empty()) children.emplace_back();  // keeps a place in the page
      v->children.reserve(children.size());
      for (auto& child : children) v->children.push_back(create(std::move(child), v.get(), owner));
      break;
    }
    case VNode::Kind::Component: {
      auto& d = std::get<ComponentData>(element.node());
      // The scope's parent is the enclosing scope and its host this node; its first render becomes
      // its output.
      v->scope = std::make_unique<Scope>(*this, owner, v.get(), std::move(d.component));
      render_scope_first(*v->scope);
      break;
    }
  }
  return v;
}

// Sends an existing tree again, in create's order, to a page loaded anew after forget cleared its
// ids.
void RuntimeCore::materialize(VNode& v) {
  emit_node(v);
  switch (v.kind) {
    case VNode::Kind::Element:
      for (auto& c : v.children) {
        materialize(*c);
        insert_top(v.id, *c, std::nullopt);
      }
      emit_late_props(v);
      break;
    case VNode::Kind::Fragment:
      for (auto& c : v.children) materialize(*c);
      break;
    case VNode::Kind::Component:
      if (v.scope->output) materialize(*v.scope->output);
      break;
    default:
      break;
  }
}

// Drops ids and nodes_ entries of a subtree, emitting nothing; a component is reached through its
// scope's output.
void RuntimeCore::forget(VNode& v) {
  if (v.id != 0) {
    nodes_.erase(v.id);
    v.id = 0;
  }
  if (v.kind == VNode::Kind::Component) {
    if (v.scope->output) forget(*v.scope->output);
    return;
  }
  for (auto& c : v.children) forget(*c);
}

// Flattens fragments and components: a fragment holding a text and a component that renders the
// fragment [a, b] yields the ids of the text, a and b.
void RuntimeCore::top_nodes(const VNode& v, std::vector<NodeId>& out) const {
  switch (v.kind) {
    case VNode::Kind::Fragment:
      for (const auto& c : v.children) top_nodes(*c, out);
      break;
    case VNode::Kind::Component:
      if (v.scope->output) top_nodes(*v.scope->output, out);
      break;
    default:
      out.push_back(v.id);
  }
}

NodeId RuntimeCore::first_node(const VNode& v) const {
  const VNode* n = &v;
  for (;;) {
    if (n->kind == VNode::Kind::Fragment) n = n->children.front().get();
    else if (n->kind == VNode::Kind::Component) n = n->scope->output.get();
    else return n->id;
  }
}

// The page parent is the nearest element ancestor, or the root.
NodeId RuntimeCore::dom_parent(const VNode& v) const {
  for (const VNode* p = v.parent; p != nullptr; p = p->parent) {
    if (p->kind == VNode::Kind::Element) return p->id;
  }
  return kRootNode;
}

// Where to insert to land after v: the first node of its next sibling, climbing through components
// and through fragments in which v is last. An element ancestor ends the climb with nullopt,
// meaning append.
std::optional<NodeId> RuntimeCore::anchor_after(const VNode& v) const {
  const VNode* n = &v;
  while (n->parent != nullptr) {
    const VNode* p = n->parent;
    if (p->kind == VNode::Kind::Component) {
      n = p;
      continue;
    }
    auto it = std::find_if(p->children.begin(), p->children.end(),
                           [&](const auto& c) { return c.get() == n; });
    if (it != p->children.end() && it + 1 != p->children.end()) return first_node(**(it + 1));
    if (p->kind == VNode::Kind::Element) return std::nullopt;
    n = p;
  }
  return std::nullopt;
}

void RuntimeCore::insert_top(NodeId parent, const VNode& node, std::optional<NodeId> anchor) {
  if (!emit_) return;
  std::vector<NodeId> tops;
  top_nodes(node, tops);
  for (auto id : tops) {
    if (anchor) emit(op::InsertBefore{parent, id, *anchor});
    else emit(op::Append{parent, id});
  }
}

// Only top nodes leave the page, their descendants go with them; then the subtree forgets its ids
// and is destroyed, scopes included.
void RuntimeCore::remove_node(std::unique_ptr<VNode> node) {
  if (emit_) {
    std::vector<NodeId> tops;
    top_nodes(*node, tops);
    for (auto id : tops) emit(op::Remove{id});
  }
  forget(*node);
  node.reset();
}

// hook_index restarts the hooks, begin_run drops the previous render's subscriptions so only this
// render's reads track, and the old head is kept to detect a change.
Element RuntimeCore::run_render(Scope& s) {
  s.dirty = false;
  s.hook_index = 0;
  std::vector<HeadEntry> old_head = std::move(s.head);
  s.head.clear();
  s.observer->begin_run();
  Element out;
  bool ok = true;
  {
    ScopeGuard scope(&s);
    ObserverGuard observe(s.observer.get());
    try {
      out = s.component->render();
    } catch (const std::exception& e) {
      ok = false;
      report_render_error(s, e.what());
    } catch (...) {
      ok = false;
      report_render_error(s, "unknown error");
    }
  }
  // The count is checked only against a render that completed; the first completed render sets it.
  if (ok && s.rendered && s.hook_index != s.hooks.size()) {
    fail_invariant("a component called its hooks in a different order than before");
  }
  // A render that failed part-way leaves the hook list to be completed by the next one.
  if (ok) s.rendered = true;
  // A suspended component renders nothing of its own, head elements included.
  if (!ok || s.pending_first_loads > 0) {
    s.head.clear();
    out = Element();
  }
  if (s.head != old_head) head_changed();
  return out;
}

// The nearest scope upward whose boundary holds no error yet (peek is empty) takes the message.
void RuntimeCore::report_render_error(Scope& s, const std::string& message) {
  for (Scope* b = &s; b != nullptr; b = b->parent) {
    if (b->boundary && !b->boundary->peek()) {
      b->boundary->set(message);
      return;
    }
  }
  platform::log::target("platform::reactive")->error("render failed outside any error boundary: {}", message);
}

void RuntimeCore::render_scope_first(Scope& s) {
  Element out = run_render(s);
  s.output = create(std::move(out), s.host, &s);
}

void RuntimeCore::render_scope_update(Scope& s, DomPos pos) {
  Element out = run_render(s);
  patch_slot(s.output, std::move(out), pos, s.host, &s);
}

// The fresh tree is created off-page, then takes the old one's place: by Replace when both have
// one top node, else by inserting the new tops before the old first and removing the old tops.
void RuntimeCore::patch_slot(std::unique_ptr<VNode>& slot, Element&& element, DomPos pos,
                             VNode* parent, Scope* owner) {
  if (compatible(*slot, element)) {
    patch(*slot, std::move(element), pos);
    return;
  }
  auto fresh = create(std::move(element), parent, owner);
  if (emit_) {
    std::vector<NodeId> old_tops, new_tops;
    top_nodes(*slot, old_tops);
    top_nodes(*fresh, new_tops);
    if (old_tops.size() == 1 && new_tops.size() == 1) {
      emit(op::Replace{old_tops[0], new_tops[0]});
    } else {
      for (auto id : new_tops) emit(op::InsertBefore{pos.parent, id, old_tops.front()});
      for (auto id : old_tops) emit(op::Remove{id});
    }
  }
  forget(*slot);
  slot = std::move(fresh);
}

void RuntimeCore::patch(VNode& v, Element&& element, DomPos pos) {
  switch (v.kind) {
    case VNode::Kind::Placeholder:
      break;
    case VNode::Kind::Text: {
      auto& content = std::get<TextData>(element.node()).content;
      if (content != v.text) {
        v.text = std::move(content);
        if (v.id != 0) emit(op::SetText{v.id, v.text});
      }
      break;
    }
    case VNode::Kind::Element:
      patch_element(v, std::move(std::get<ElementData>(element.node())));
      break;
    case VNode::Kind::Fragment: {
      auto& children = std::get<FragmentData>(element.node()).children;
      if (children.empty()) children.emplace_back();
      patch_children(v, std::move(children), pos);
      break;
    }
    case VNode::Kind::Component: {
      auto& next = std::get<ComponentData>(element.node()).component;
      Scope& s = *v.scope;
      // The new component object replaces the old even when props compare equal; rendering happens
      // only on changed props or a pending dirty mark.
      const bool changed = !s.component->same_props(*next);
      s.component = std::move(next);
      if (changed || s.dirty) render_scope_update(s, pos);
      break;
    }
  }
}

// Diffs attributes both ways, then properties, listener types, inner HTML and children, each
// lookup linear. With no page id nothing is emitted, but the new lists are still stored.
void RuntimeCore::patch_element(VNode& v, ElementData&& d) {
  const NodeId id = v.id;
  ElementExtras none;
  ElementExtras& x = d.extras.get() != nullptr ? *d.extras.get() : none;
  // Attributes.
  for (auto& [name, value] : d.attrs) {
    auto old = std::find_if(v.attrs.begin(), v.attrs.end(), [&](const auto& a) { return a.first == name; });
    if (old == v.attrs.end() || old->second != value) {
      if (id != 0) emit(op::SetAttr{id, name, value});
    }
  }
  for (auto& [name, value] : v.attrs) {
    auto now = std::find_if(d.attrs.begin(), d.attrs.end(), [&](const auto& a) { return a.first == name; });
    if (now == d.attrs.end() && id != 0) emit(op::RemoveAttr{id, name});
  }
  v.attrs = std::move(d.attrs);
  // Properties: set when the declared value changes, or (live state) differs from the page's.
  bool late_changed = false;
  for (auto& [name, value] : x.props) {
    auto old = std::find_if(v.props.begin(), v.props.end(), [&](const auto& p) { return p.first == name; });
    const PropValue* previous = old == v.props.end() ? nullptr : &old->second;
    if (id == 0 || !live_prop_differs(v, name, value, previous)) continue;
    if (late_prop(v, name)) late_changed = true;
    else emit_live_prop(v, name, value);
  }
  v.props = std::move(x.props);
  // Listeners: handlers are replaced every render; the page hears only of new or gone types.
  if (id != 0) {
    for (const auto& l : x.listeners) {
      if (std::none_of(v.listeners.begin(), v.listeners.end(), [&](const auto& o) { return o.first == l.first; })) {
        emit(op::Listen{id, l.first});
      }
    }
    for (const auto& o : v.listeners) {
      if (std::none_of(x.listeners.begin(), x.listeners.end(), [&](const auto& l) { return l.first == o.first; })) {
        emit(op::Unlisten{id, o.first});
      }
    }
  }
  v.listeners = std::move(x.listeners);
  // Inner HTML replaces the children wholesale.
  if (x.inner_html || v.inner_html) {
    if (x.inner_html != v.inner_html) {
      // SetInnerHtml replaces the page children, so the old ones are only forgotten; when inner
      // HTML is dropped, patch_children then creates every declared child from empty.
      for (auto& c : v.children) forget(*c);
      v.children.clear();
      if (id != 0) emit(op::SetInnerHtml{id, x.inner_html.value_or(std::string())});
      v.inner_html = std::move(x.inner_html);
    }
    if (v.inner_html) return;
  }
  // Any mutation the children emit, such as an added option, makes the select's value be sent
  // again.
  const std::size_t before = batch_.size();
  patch_children(v, std::move(d.children), DomPos{id, std::nullopt});
  // Options rebuilt or changed: the select's value is set again after them.
  if (late_changed || batch_.size() != before) emit_late_props(v);
}

// Reconciles children: a compatible prefix, then matching by key or unkeyed order, removal of the
// unmatched, and a back-to-front pass that creates, patches and moves.
void RuntimeCore::patch_children(VNode& host, std::vector<Element>&& news, DomPos pos) {
  auto& olds = host.children;
  const int n = static_cast<int>(news.size());
  const int m = static_cast<int>(olds.size());

  // The usual case: every child stays where it was. Patched in place, last first (each one's
  // anchor is the page node after it), with no bookkeeping allocated.
  int same = 0;
  while (same < n && same < m) {
    prefetch_ahead(olds, same);
    if (!compatible(*olds[same], news[same])) break;
    ++same;
  }
  // Each child's position names the sibling patched just after it, so an anchor is resolved only
  // if a patch needs one.
  if (same == n && same == m) {
    DomPos next = pos;
    for (int i = n - 1; i >= 0; --i) {
      patch(*olds[i], std::move(news[i]), next);
      if (emit_) next = DomPos{pos.parent, std::nullopt, nullptr, olds[i].get()};
    }
    return;
  }

  // source[i] is the old index reused for new child i, or -1 when it is created; used marks old
  // children taken.
  std::vector<int> source(n, -1);
  std::vector<char> used(m, 0);
  // Match: keyed children by key, the others by their order among the unkeyed.
  for (int i = 0; i < same; ++i) {
    source[i] = i;
    used[i] = 1;
  }
  std::unordered_map<std::string, int> keyed;
  std::vector<int> unkeyed;
  for (int j = same; j < m; ++j) {
    // With duplicate keys emplace keeps the first; the later old children of that key are never
    // matched and are removed.
    if (olds[j]->key) keyed.emplace(*olds[j]->key, j);
    else unkeyed.push_back(j);
  }
  std::size_t next_unkeyed = 0;
  for (int i = same; i < n; ++i) {
    const auto& k = news[i].key();
    int j = -1;
    if (k) {
      auto it = keyed.find(*k);
      if (it != keyed.end() && !used[it->second]) j = it->second;
    } else if (next_unkeyed < unkeyed.size()) {
      j = unkeyed[next_unkeyed++];
    }
    // A match that is not compatible, such as another tag under the same key, leaves the old child
    // removed and the new one created.
    if (j >= 0 && compatible(*olds[j], news[i])) {
      source[i] = j;
      used[j] = 1;
    }
  }
  for (int j = 0; j < m; ++j) {
    if (!used[j]) remove_node(std::move(olds[j]));
  }

  // When every new child lay in the prefix, only trailing old children were dropped and nothing
  // moves.
  const bool in_order = same == n;
  // Children in the longest increasing run of old indices stay; others are inserted again. Old
  // [A,B,C] to new [C,A,B] gives source [2,0,1]: A and B stay, and only C is inserted, before A.
  const std::vector<char> stay = in_order ? std::vector<char>() : longest_increasing(source);
  std::vector<std::unique_ptr<VNode>> result(n);
  // The last child's anchor is whatever follows this list; found only when needed.
  DomPos next = pos;
  for (int i = n - 1; i >= 0; --i) {
    if (source[i] < 0) {
      result[i] = create(std::move(news[i]), &host, host.owner);
      // A created child already holds its own children; its top nodes go in here.
      if (emit_) insert_top(pos.parent, *result[i], resolve_anchor(next));
    } else {
      result[i] = std::move(olds[source[i]]);
      patch(*result[i], std::move(news[i]), next);
      if (!in_order && !stay[i] && emit_) insert_top(pos.parent, *result[i], resolve_anchor(next));
    }
    if (emit_) next = DomPos{pos.parent, std::nullopt, nullptr, result[i].get()};
  }
  host.children = std::move(result);
}

}  // namespace platform::reactive::detail
