/*
 * Keeps an in-memory node tree keyed by NodeId under a fixed root div#main, applies the runtime's
 * mutation batches to it, and aborts the process on any batch that breaks the page protocol. apply
 * either queues a batch while holding or passes it to apply_now. apply_now records the batch, runs
 * each operation, then checks that every node it created ends up attached below the root. Tree
 * changes under a select or optgroup go through after_tree_change so the select re-picks its
 * option. Queries parse a selector, collect visible elements in document order, and match each one
 * against the compound chain from the right.
 */
#include "platform/testing/test_dom.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/testing/selector.hpp"

namespace platform::testing {

using reactive::kRootNode;
namespace op = reactive::op;

TestDom::TestDom() { reload(); }

// Removes every node and recreates only the root under kRootNode, so later batches and queries
// start from an empty #main. batches_, head_updates_, scrolls_to_top_ and event_seq_ are kept
// across a reload.
void TestDom::reload() {
  nodes_.clear();
  Node root;
  root.tag = "div";
  root.attrs = {{"id", "main"}};
  nodes_.emplace(kRootNode, std::move(root));
  head_ = {};
  root_attrs_.clear();
  sent_seq_.clear();
  held_.clear();
  holding_ = false;
}

// std::abort cannot be caught, so a broken batch ends the test even when the code around it
// catches exceptions.
void TestDom::violation(const std::string& message) const {
  std::fprintf(stderr, "TestDom: page protocol violated: %s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

// Lookup used by batch operations: an unknown id is a protocol violation that aborts. By contrast,
// node() throws for queries.
TestDom::Node& TestDom::must(NodeId id, const char* what) {
  auto it = nodes_.find(id);
  if (it == nodes_.end()) violation(std::string(what) + " names unknown node " + std::to_string(id));
  return it->second;
}

const TestDom::Node& TestDom::node(NodeId id) const {
  auto it = nodes_.find(id);
  if (it == nodes_.end()) throw std::runtime_error("no node " + std::to_string(id));
  return it->second;
}

// Unlinks the node from its parent's children list without deleting it. A node with no parent is
// left as is. The parent's list is expected to contain the id.
void TestDom::detach(NodeId id) {
  Node& n = nodes_.at(id);
  if (!n.parent) return;
  auto& siblings = nodes_.at(*n.parent).children;
  siblings.erase(std::find(siblings.begin(), siblings.end(), id));
  n.parent.reset();
}

// Deletes the node and everything below it, depth first. It does not unlink the node from its
// parent, so every caller detaches first.
void TestDom::erase_subtree(NodeId id) {
  auto children = nodes_.at(id).children;
  for (auto c : children) erase_subtree(c);
  nodes_.erase(id);
}

void TestDom::apply(const reactive::MutationBatch& batch) {
  // While holding, batches are copied into held_ in arrival order. They are neither applied nor
  // recorded in batches_ until released.
  if (holding_) {
    held_.push_back(batch);
    return;
  }
  apply_now(batch);
}

// Applies held batches oldest first; the default count of -1 drains them all. holding_ clears only
// when nothing is left, so releasing 1 of 3 keeps the other 2 held and holds later ones too.
void TestDom::release_batches(std::size_t count) {
  while (count-- > 0 && !held_.empty()) {
    auto batch = std::move(held_.front());
    held_.erase(held_.begin());
    apply_now(batch);
  }
  if (held_.empty()) holding_ = false;
}

void TestDom::apply_now(const reactive::MutationBatch& batch) {
  // The batch is recorded before any operation runs.
  batches_.push_back(batch);
  // Ids this batch created, checked after the last operation for attachment to the page.
  std::set<NodeId> created;
  auto create = [&](NodeId id, Node n) {
    // Creating an id that is still present, or the root's id, aborts. An id whose node an earlier
    // Remove erased is gone from nodes_ and can be created again.
    if (id == kRootNode || nodes_.count(id) != 0) violation("node " + std::to_string(id) + " created twice");
    nodes_.emplace(id, std::move(n));
    created.insert(id);
  };
  auto attach_check = [&](NodeId parent, NodeId child) {
    if (child == kRootNode) violation("the root cannot be moved");
    // Walks up from the new parent. Meeting the child means the child is the parent itself or one
    // of its ancestors, and the insert would form a cycle. Callers run must() on the parent first
    // so nodes_.at cannot throw on the first step.
    for (std::optional<NodeId> p = parent; p; p = nodes_.at(*p).parent) {
      if (*p == child) violation("node " + std::to_string(child) + " inserted into itself");
    }
  };
  for (const auto& m : batch) {
    std::visit(
        [&](const auto& o) {
          using O = std::decay_t<decltype(o)>;
          if constexpr (std::is_same_v<O, op::Create>) {
            Node n;
            n.tag = o.tag;
            n.ns = o.ns;
            create(o.id, std::move(n));
          } else if constexpr (std::is_same_v<O, op::Text>) {
            Node n;
            n.kind = Node::Kind::Text;
            n.text = o.content;
            create(o.id, std::move(n));
          } else if constexpr (std::is_same_v<O, op::Placeholder>) {
            Node n;
            n.kind = Node::Kind::Comment;
            create(o.id, std::move(n));
          } else if constexpr (std::is_same_v<O, op::SetAttr>) {
            Node& n = must(o.id, "set_attr");
            auto it = std::find_if(n.attrs.begin(), n.attrs.end(), [&](const auto& a) { return a.first == o.name; });
            if (it != n.attrs.end()) it->second = o.value;
            else n.attrs.emplace_back(o.name, o.value);
            // The selected attribute moves an option's selectedness only until the program has set
            // it (selectedness_dirty). Passing by_program false leaves that flag untouched.
            if (o.name == "selected" && n.tag == "option" && !n.selectedness_dirty) {
              set_selectedness(o.id, true, false);
            }
          } else if constexpr (std::is_same_v<O, op::RemoveAttr>) {
            Node& n = must(o.id, "remove_attr");
            std::erase_if(n.attrs, [&](const auto& a) { return a.first == o.name; });
            if (o.name == "selected" && n.tag == "option" && !n.selectedness_dirty) {
              set_selectedness(o.id, false, false);
            }
          } else if constexpr (std::is_same_v<O, op::SetProp>) {
            // sent_seq_ holds the seq of the last value-carrying event from this node. With events
            // 3 and 5 sent from an input, a value prop stamped 3 is ignored and one stamped 5 is
            // applied.
            Node& n = must(o.id, "set_prop");
            // The echo of text older than what the user has typed since is dropped.
            if ((o.name == "value" || o.name == "checked") && sent_seq_.count(o.id) != 0 &&
                o.seq < sent_seq_.at(o.id)) {
              return;
            }
            // A select's value is applied by selecting options, not stored in props, so
            // select_value reads it back from them. A non-string value is ignored. An option's
            // selected prop counts as set by the program.
            if (n.tag == "select" && o.name == "value") {
              if (std::holds_alternative<std::string>(o.value)) set_select_value(o.id, std::get<std::string>(o.value));
            } else if (n.tag == "option" && o.name == "selected") {
              if (std::holds_alternative<bool>(o.value)) set_selectedness(o.id, std::get<bool>(o.value), true);
            } else {
              n.props[o.name] = o.value;
            }
          } else if constexpr (std::is_same_v<O, op::SetText>) {
            Node& n = must(o.id, "set_text");
            // SetText is only valid on a text node; on an element or comment it aborts.
            if (n.kind != Node::Kind::Text) violation("set_text on a node that is not text");
            n.text = o.content;
          } else if constexpr (std::is_same_v<O, op::Append>) {
            must(o.parent, "append");
            must(o.child, "append");
            attach_check(o.parent, o.child);
            // Append of a node that already has a parent moves it. Detaching first keeps it from
            // appearing in two children lists.
            detach(o.child);
            nodes_.at(o.parent).children.push_back(o.child);
            nodes_.at(o.child).parent = o.parent;
            // after_tree_change acts only when the parent is a select, or an optgroup directly
            // inside one.
            after_tree_change(o.parent, o.child);
          } else if constexpr (std::is_same_v<O, op::InsertBefore>) {
            must(o.parent, "insert_before");
            must(o.child, "insert_before");
            attach_check(o.parent, o.child);
            // Checked before detaching, because afterwards the reference is searched for among the
            // remaining children.
            if (o.child == o.before) violation("insert_before with the node as its own reference");
            detach(o.child);
            auto& siblings = nodes_.at(o.parent).children;
            auto at = std::find(siblings.begin(), siblings.end(), o.before);
            if (at == siblings.end()) {
              violation("insert_before: " + std::to_string(o.before) + " is not a child of " +
                        std::to_string(o.parent));
            }
            siblings.insert(at, o.child);
            nodes_.at(o.child).parent = o.parent;
            after_tree_change(o.parent, o.child);
          } else if constexpr (std::is_same_v<O, op::Remove>) {
            if (o.id == kRootNode) violation("the root cannot be removed");
            must(o.id, "remove");
            // The parent is read before detach clears it, so the select around a removed option
            // can still re-pick.
            const auto parent = nodes_.at(o.id).parent;
            detach(o.id);
            erase_subtree(o.id);
            if (parent) after_tree_change(*parent, std::nullopt);
          } else if constexpr (std::is_same_v<O, op::Replace>) {
            Node& old_node = must(o.old_id, "replace");
            must(o.new_id, "replace");
            // Replace needs the old node to be attached somewhere. Its slot in the parent's
            // children is then overwritten, so the new node takes its position.
            if (!old_node.parent) violation("replace of a node that is not in the page");
            attach_check(*old_node.parent, o.new_id);
            detach(o.new_id);
            const NodeId parent = *nodes_.at(o.old_id).parent;
            auto& siblings = nodes_.at(parent).children;
            *std::find(siblings.begin(), siblings.end(), o.old_id) = o.new_id;
            nodes_.at(o.new_id).parent = parent;
            nodes_.at(o.old_id).parent.reset();
            // The old node is unlinked first, and erase_subtree then deletes it together with all
            // its descendants.
            erase_subtree(o.old_id);
            after_tree_change(parent, o.new_id);
          } else if constexpr (std::is_same_v<O, op::Listen>) {
            must(o.id, "listen").listening.insert(o.event);
          } else if constexpr (std::is_same_v<O, op::Unlisten>) {
            must(o.id, "unlisten").listening.erase(o.event);
          } else if constexpr (std::is_same_v<O, op::SetInnerHtml>) {
            // Every existing child is deleted and the HTML string is stored unparsed. text() and
            // html() return it as is, and queries do not see inside it.
            Node& n = must(o.id, "set_inner_html");
            auto children = n.children;
            for (auto c : children) {
              detach(c);
              erase_subtree(c);
            }
            n.inner_html = o.html;
          } else if constexpr (std::is_same_v<O, op::ScrollToTop>) {
            // Only counted, for scrolls_to_top().
            ++scrolls_to_top_;
          }
        },
        m);
  }
  // Every node a batch creates is in the page when the batch ends (or removed again).
  for (auto id : created) {
    // A node created and removed again within the batch is skipped.
    auto it = nodes_.find(id);
    if (it == nodes_.end()) continue;
    std::optional<NodeId> p = it->second.parent;
    while (p && *p != kRootNode) p = nodes_.at(*p).parent;
    if (!p) violation("node " + std::to_string(id) + " was created but left out of the page");
  }
}

void TestDom::set_head(const reactive::HeadState& head) {
  // The head is replaced whole and each call is counted, even one with unchanged contents.
  head_ = head;
  ++head_updates_;
}

void TestDom::set_root_attribute(const std::string& name, const std::optional<std::string>& value) {
  // A nullopt value removes the attribute.
  if (value) root_attrs_[name] = *value;
  else root_attrs_.erase(name);
}

std::optional<std::string> TestDom::root_attribute(const std::string& name) const {
  auto it = root_attrs_.find(name);
  if (it == root_attrs_.end()) return std::nullopt;
  return it->second;
}

// The first meta whose name or property equals key decides. Its content is returned, or nullopt if
// it has none, and later metas with the same key are not consulted. Attribute order within the
// meta does not matter.
std::optional<std::string> TestDom::meta(std::string_view key) const {
  for (const auto& n : head_.nodes) {
    if (n.tag != "meta") continue;
    bool hit = false;
    std::optional<std::string> content;
    for (const auto& [k, v] : n.attrs) {
      if ((k == "name" || k == "property") && v == key) hit = true;
      if (k == "content") content = v;
    }
    if (hit) return content;
  }
  return std::nullopt;
}

// As with meta(), the first link with a matching rel decides, even if it has no href.
std::optional<std::string> TestDom::link_href(std::string_view rel) const {
  for (const auto& n : head_.nodes) {
    if (n.tag != "link") continue;
    bool hit = false;
    std::optional<std::string> target;
    for (const auto& [k, v] : n.attrs) {
      if (k == "rel" && v == rel) hit = true;
      if (k == "href") target = v;
    }
    if (hit) return target;
  }
  return std::nullopt;
}

// Before connect() there is no router, so the path is empty.
std::string TestDom::current_path() const { return runtime_ ? runtime_->location() : std::string(); }

// ---- queries ----

bool TestDom::hidden(NodeId id) const {
  // Only the presence of the attribute counts, so hidden="false" still hides the subtree.
  const auto& attrs = nodes_.at(id).attrs;
  return std::any_of(attrs.begin(), attrs.end(), [](const auto& a) { return a.first == "hidden"; });
}

// What a user can see: hidden subtrees (the content while suspended) are left out.
void TestDom::collect(NodeId from, std::vector<NodeId>& out) const {
  // Pre-order, so ids come out in document order. Text and comment nodes and hidden elements are
  // skipped along with everything below them. The starting node itself is never added, so #main is
  // not a query result.
  if (hidden(from)) return;
  for (auto c : nodes_.at(from).children) {
    if (nodes_.at(c).kind != Node::Kind::Element || hidden(c)) continue;
    out.push_back(c);
    collect(c, out);
  }
}

namespace {
// A node matches a compound only when every part holds: element kind, tag, each id, each class and
// each attribute test.
bool compound_matches(const TestDom::Node& n, const SimpleSelector& s) {
  if (n.kind != TestDom::Node::Kind::Element) return false;
  if (!s.tag.empty() && s.tag != "*" && s.tag != n.tag) return false;
  auto attr = [&](std::string_view name) -> const std::string* {
    for (const auto& [k, v] : n.attrs) {
      if (k == name) return &v;
    }
    return nullptr;
  };
  // Each id must equal the single id attribute, so "#a#b" matches nothing.
  for (const auto& want : s.ids) {
    auto* v = attr("id");
    if (v == nullptr || *v != want) return false;
  }
  if (!s.classes.empty()) {
    auto* v = attr("class");
    if (v == nullptr) return false;
    // Class words are split on single spaces, with empty words from doubled spaces dropped. Other
    // whitespace is not a separator.
    std::vector<std::string_view> have;
    std::string_view rest = *v;
    while (!rest.empty()) {
      auto sp = rest.find(' ');
      auto word = rest.substr(0, sp);
      if (!word.empty()) have.push_back(word);
      if (sp == std::string_view::npos) break;
      rest.remove_prefix(sp + 1);
    }
    for (const auto& c : s.classes) {
      if (std::find(have.begin(), have.end(), c) == have.end()) return false;
    }
  }
  using Op = SimpleSelector::AttrTest::Op;
  for (const auto& t : s.attrs) {
    auto* v = attr(t.name);
    if (v == nullptr) return false;
    if (t.op == Op::Equals && *v != t.value) return false;
    // rfind with position 0 is a starts-with test. An empty Prefix or Contains value matches any
    // present attribute.
    if (t.op == Op::Prefix && v->rfind(t.value, 0) != 0) return false;
    if (t.op == Op::Contains && v->find(t.value) == std::string::npos) return false;
  }
  return true;
}
}  // namespace

// Matches chain[index] against this node. For an earlier part, it looks among ancestors below the
// root. After `>` only the direct parent is tried. For "ul > li a", an anchor matches index 2,
// some ancestor li must match index 1, and that li's direct parent must be a ul.
bool TestDom::matches(NodeId id, const std::vector<SimpleSelector>& chain, std::size_t index) const {
  const Node& n = nodes_.at(id);
  if (!compound_matches(n, chain[index])) return false;
  if (index == 0) return true;
  const bool child = chain[index].child_of_previous;
  for (std::optional<NodeId> p = n.parent; p && *p != kRootNode; p = nodes_.at(*p).parent) {
    if (matches(*p, chain, index - 1)) return true;
    if (child) return false;
  }
  return false;
}

std::vector<NodeRef> TestDom::query_all(std::string_view selector) const {
  auto chain = parse_selector(selector);
  // An unreadable selector is a mistake in the test, so this throws instead of aborting.
  if (!chain) throw std::invalid_argument("TestDom cannot read the selector '" + std::string(selector) + "'");
  std::vector<NodeId> all;
  collect(kRootNode, all);
  std::vector<NodeRef> out;
  for (auto id : all) {
    // Each visible element is matched from the last compound, and results keep document order.
    if (matches(id, *chain, chain->size() - 1)) out.emplace_back(*this, id);
  }
  return out;
}

std::optional<NodeRef> TestDom::query(std::string_view selector) const {
  auto all = query_all(selector);
  if (all.empty()) return std::nullopt;
  // The first match in document order.
  return all.front();
}

NodeRef TestDom::get(std::string_view selector) const {
  auto found = query(selector);
  if (!found) {
    // The message carries the whole of #main's HTML to show what was there.
    throw std::runtime_error("no element matches '" + std::string(selector) + "' in: " + html());
  }
  return *found;
}

std::vector<std::string> TestDom::texts(std::string_view selector) const {
  std::vector<std::string> out;
  for (const auto& n : query_all(selector)) out.push_back(n.text());
  return out;
}

std::string TestDom::html() const {
  std::string out;
  // The root's own tag and attributes are left out.
  for (auto c : nodes_.at(kRootNode).children) out += NodeRef(*this, c).html();
  return out;
}

// ---- NodeRef ----

const std::string& NodeRef::tag() const { return dom_->node(id_).tag; }
bool NodeRef::is_text() const { return dom_->node(id_).kind == TestDom::Node::Kind::Text; }

std::string NodeRef::text() const {
  const auto& n = dom_->node(id_);
  // Text nodes give their text. An element with inner HTML gives the stored string. Comments give
  // "".
  if (n.kind == TestDom::Node::Kind::Text) return n.text;
  if (n.inner_html) return *n.inner_html;
  std::string out;
  for (auto c : n.children) out += NodeRef(*dom_, c).text();
  return out;
}

std::optional<std::string> NodeRef::attr(std::string_view name) const {
  for (const auto& [k, v] : dom_->node(id_).attrs) {
    if (k == name) return v;
  }
  return std::nullopt;
}

bool NodeRef::has_class(std::string_view cls) const {
  auto v = attr("class");
  if (!v) return false;
  // Padding both sides with a space lets a plain find match whole words only, so class
  // "btn-primary" does not count as "btn".
  std::string padded = " " + *v + " ";
  return padded.find(" " + std::string(cls) + " ") != std::string::npos;
}

std::optional<PropValue> NodeRef::prop(std::string_view name) const {
  const auto& props = dom_->node(id_).props;
  auto it = props.find(std::string(name));
  if (it == props.end()) return std::nullopt;
  return it->second;
}

std::string NodeRef::value() const {
  if (tag() == "select") return dom_->select_value(id_);
  // A string value prop wins over the attribute. A prop of another type falls through to the
  // attribute, then to "".
  if (auto p = prop("value"); p && std::holds_alternative<std::string>(*p)) return std::get<std::string>(*p);
  return attr("value").value_or(std::string());
}

bool NodeRef::checked() const {
  // A bool checked prop wins over the attribute. Otherwise the mere presence of the attribute
  // means checked.
  if (auto p = prop("checked"); p && std::holds_alternative<bool>(*p)) return std::get<bool>(*p);
  return attr("checked").has_value();
}

bool NodeRef::listens(std::string_view event) const {
  return dom_->node(id_).listening.count(std::string(event)) != 0;
}

std::vector<NodeRef> NodeRef::children() const {
  std::vector<NodeRef> out;
  for (auto c : dom_->node(id_).children) {
    // Comment nodes (placeholders) are skipped.
    if (dom_->node(c).kind != TestDom::Node::Kind::Comment) out.emplace_back(*dom_, c);
  }
  return out;
}

std::optional<NodeRef> NodeRef::parent() const {
  auto p = dom_->node(id_).parent;
  if (!p) return std::nullopt;
  return NodeRef(*dom_, *p);
}

std::string NodeRef::html() const {
  const auto& n = dom_->node(id_);
  switch (n.kind) {
    case TestDom::Node::Kind::Text:
      return n.text;
    case TestDom::Node::Kind::Comment:
      // A comment prints as an empty HTML comment.
      return "<!---->";
    case TestDom::Node::Kind::Element:
      break;
  }
  std::string out = "<" + n.tag;
  // Attributes print in the order they were first set. Props are not printed.
  for (const auto& [k, v] : n.attrs) out += " " + k + "=\"" + v + "\"";
  out += ">";
  if (n.inner_html) out += *n.inner_html;
  for (auto c : n.children) out += NodeRef(*dom_, c).html();
  out += "</" + n.tag + ">";
  return out;
}

}  // namespace platform::testing
