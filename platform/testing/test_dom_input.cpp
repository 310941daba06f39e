// TestDom's events and form controls: what a user can do to the page, and what the page's
// own rules (disabled controls, constraint validation, a select's selected option) allow.

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <stdexcept>

#include "platform/testing/test_dom.hpp"

namespace platform::testing {
namespace {

// Tags whose disabled state counts. Including fieldset and optgroup lets disabled_control's upward
// walk disable everything inside them.
bool is_control(const std::string& tag) {
  return tag == "button" || tag == "input" || tag == "select" || tag == "textarea" ||
         tag == "option" || tag == "optgroup" || tag == "fieldset";
}

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts as 1.
// minlength and maxlength are compared against this count.
std::size_t code_points(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The page's own checks of a typed value (an empty value passes; `required` is separate).
bool type_accepts(const std::string& kind, const std::string& value) {
  // Types other than email, url and number accept any value. The patterns are compiled once as
  // statics, and regex_match requires the whole value to match.
  if (value.empty()) return true;
  if (kind == "email") {
    static const std::regex email(R"([A-Za-z0-9.!#$%&'*+/=?^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*)");
    return std::regex_match(value, email);
  }
  if (kind == "url") {
    static const std::regex url(R"([A-Za-z][A-Za-z0-9+.-]*:\S*)");
    return std::regex_match(value, url);
  }
  if (kind == "number") {
    static const std::regex number(R"(-?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?)");
    return std::regex_match(value, number);
  }
  return true;
}

// The page's value sanitization: single-line fields drop line breaks; email and url fields
// also drop leading and trailing whitespace.
std::string sanitized(const TestDom::Node& n, const std::optional<std::string>& kind, std::string text) {
  // Only input elements are sanitized; a textarea keeps its line breaks. A missing type is handled
  // as "text".
  if (n.tag != "input") return text;
  const std::string k = kind.value_or("text");
  if (k == "checkbox" || k == "radio" || k == "file" || k == "hidden" || k == "range" || k == "color") return text;
  std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
  if (k == "email" || k == "url") {
    const auto first = text.find_first_not_of(" \t\f");
    const auto last = text.find_last_not_of(" \t\f");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  }
  return text;
}

}  // namespace

// ---- events ----

void TestDom::dispatch(NodeId target, std::string type) {
  // Every dispatched event takes the next seq, shared with key_down.
  if (runtime_ == nullptr) throw std::logic_error("TestDom is not connected to a runtime");
  NodeRef ref(*this, target);
  reactive::PageEvent ev;
  ev.type = std::move(type);
  ev.target = target;
  ev.seq = ++event_seq_;
  const std::string& tag = ref.tag();
  const auto kind = ref.attr("type");
  // A checkbox or radio sends its checked state and "true" or "false" as the value. Other inputs,
  // textareas and selects send value(). Other tags send no value.
  const bool checkable = tag == "input" && kind && (*kind == "checkbox" || *kind == "radio");
  if (checkable) {
    ev.checked = ref.checked();
    ev.value = ref.checked() ? "true" : "false";
  } else if (tag == "input" || tag == "textarea" || tag == "select") {
    ev.value = ref.value();
  }
  // Only value-carrying events update sent_seq_, which apply_now uses to drop older value and
  // checked echoes.
  if (ev.value) sent_seq_[target] = *ev.seq;
  runtime_->deliver_event(ev);
}

void TestDom::click(std::string_view selector) {
  const NodeId target = get(selector).id();
  // A disabled control gets no events at all, and no error is raised.
  if (disabled_control(target)) return;  // the page sends no click for it
  Node& n = nodes_.at(target);
  auto kind = NodeRef(*this, target).attr("type");
  const bool toggle = n.tag == "input" && kind && (*kind == "checkbox" || *kind == "radio");
  if (toggle) {
    // The state changes before the click event, so handlers see the toggled value. A radio is set
    // to true, and a checkbox flips.
    const bool now = *kind == "radio" ? true : !NodeRef(*this, target).checked();
    n.props["checked"] = now;
  }
  // A button without a type, or of type submit, and an input of type submit submit their form.
  // This is worked out before dispatching, while the node is known to exist.
  const bool submits = (n.tag == "button" && (!kind || *kind == "submit")) ||
                       (n.tag == "input" && kind && *kind == "submit");
  const bool no_validate = NodeRef(*this, target).attr("formnovalidate").has_value();
  dispatch(target, "click");
  if (toggle) {
    // Handling the click may have removed the target. Each further event is sent only if the node
    // is still present, since dispatch reads it.
    if (nodes_.count(target) != 0) dispatch(target, "input");
    if (nodes_.count(target) != 0) dispatch(target, "change");
    return;
  }
  // A submit button submits its form.
  if (!submits || nodes_.count(target) == 0) return;
  // formnovalidate submits without validation. A submit button outside any form only gets its
  // click.
  if (auto form = enclosing(target, "form")) submit_form(*form, !no_validate);
}

void TestDom::input(std::string_view selector, std::string text) {
  const NodeId target = get(selector).id();
  if (disabled_control(target)) throw std::logic_error("cannot type into a disabled control: " + std::string(selector));
  Node& n = nodes_.at(target);
  // The value is written straight into props without a batch, as typing does. It becomes the value
  // that dispatch sends.
  n.props["value"] = sanitized(n, NodeRef(*this, target).attr("type"), std::move(text));
  dispatch(target, "input");
}

void TestDom::change(std::string_view selector, std::string text) {
  const NodeId target = get(selector).id();
  if (disabled_control(target)) throw std::logic_error("cannot change a disabled control: " + std::string(selector));
  if (nodes_.at(target).tag == "select") {
    const auto options = options_of(target);
    // The first option whose value (its value attribute, else its text) equals text is picked.
    auto hit = std::find_if(options.begin(), options.end(), [&](NodeId o) { return option_value(o) == text; });
    if (hit == options.end()) throw std::logic_error("no option of " + std::string(selector) + " has the value " + text);
    // Selecting as the program marks the option dirty and clears every other option of the select.
    set_selectedness(*hit, true, true);
    dispatch(target, "input");
    if (nodes_.count(target) != 0) dispatch(target, "change");
    return;
  }
  Node& n = nodes_.at(target);
  n.props["value"] = sanitized(n, NodeRef(*this, target).attr("type"), std::move(text));
  dispatch(target, "change");
}

void TestDom::set_checked(std::string_view selector, bool on) {
  const NodeId target = get(selector).id();
  if (disabled_control(target)) throw std::logic_error("cannot check a disabled control: " + std::string(selector));
  // The checked prop is set on whatever element matches, with no type check.
  nodes_.at(target).props["checked"] = on;
  dispatch(target, "input");
  if (nodes_.count(target) != 0) dispatch(target, "change");
}

void TestDom::submit(std::string_view selector) {
  const NodeId target = get(selector).id();
  // A form target submits itself; any other element submits the form around it.
  auto form = nodes_.at(target).tag == "form" ? std::optional<NodeId>(target) : enclosing(target, "form");
  if (!form) {
    // Outside any form, the submit event goes to the target itself without validation.
    dispatch(target, "submit");
    return;
  }
  submit_form(*form, true);
}

void TestDom::key_down(std::string_view selector, std::string key) {
  // A keydown carries no value, so it never updates sent_seq_.
  if (runtime_ == nullptr) throw std::logic_error("TestDom is not connected to a runtime");
  reactive::PageEvent ev;
  ev.type = "keydown";
  ev.target = get(selector).id();
  ev.key = std::move(key);
  ev.seq = ++event_seq_;
  runtime_->deliver_event(ev);
}

// Any event type can be sent this way. Controls still carry their value or checked state through
// dispatch.
void TestDom::fire(std::string_view selector, std::string type) { dispatch(get(selector).id(), std::move(type)); }

// ---- forms ----

std::optional<NodeId> TestDom::enclosing(NodeId id, std::string_view tag) const {
  // The walk starts at the node itself, so a form passed in is its own enclosing form.
  for (std::optional<NodeId> p = id; p; p = nodes_.at(*p).parent) {
    const Node& n = nodes_.at(*p);
    if (n.kind == Node::Kind::Element && n.tag == tag) return *p;
  }
  return std::nullopt;
}

bool TestDom::disabled_control(NodeId id) const {
  // Walks from the node up to, but not including, the root. The node or any control above it, such
  // as a fieldset, can disable it.
  for (std::optional<NodeId> p = id; p && *p != reactive::kRootNode; p = nodes_.at(*p).parent) {
    const Node& n = nodes_.at(*p);
    if (n.kind != Node::Kind::Element || !is_control(n.tag)) continue;
    // A true disabled prop wins. The attribute counts unless the prop is explicitly false, so
    // disabled="" with prop false is enabled.
    if (NodeRef(*this, *p).prop("disabled") == std::optional<PropValue>(true)) return true;
    if (NodeRef(*this, *p).attr("disabled") && NodeRef(*this, *p).prop("disabled") != std::optional<PropValue>(false)) {
      return true;
    }
  }
  return false;
}

bool TestDom::disabled(std::string_view selector) const { return disabled_control(get(selector).id()); }

bool TestDom::field_valid(NodeId id) const {
  const NodeRef field(*this, id);
  // An input without a type is "text". Other tags get "", which type_accepts lets through.
  const std::string kind = field.attr("type").value_or(field.tag() == "input" ? "text" : "");
  if (field.tag() == "input" && (kind == "hidden" || kind == "submit" || kind == "button" || kind == "reset")) {
    return true;
  }
  if (disabled_control(id)) return true;  // not validated
  const bool required = field.attr("required").has_value();
  // A checkbox or radio is valid when it is not required or is checked.
  if (kind == "checkbox" || kind == "radio") return !required || field.checked();
  const std::string text = field.value();
  if (required && text.empty()) return false;
  if (field.tag() == "input" && !type_accepts(kind, text)) return false;
  if (!text.empty()) {
    // Length limits apply only to non-empty values. With minlength="3", "ab" has 2 code points and
    // fails.
    if (auto min = field.attr("minlength"); min && code_points(text) < std::strtoul(min->c_str(), nullptr, 10)) return false;
    if (auto max = field.attr("maxlength"); max && code_points(text) > std::strtoul(max->c_str(), nullptr, 10)) return false;
  }
  return true;
}

bool TestDom::form_valid_at(NodeId form) const {
  // A form with novalidate is always valid.
  if (NodeRef(*this, form).attr("novalidate")) return true;
  std::vector<NodeId> inside;
  std::vector<NodeId> stack{form};
  while (!stack.empty()) {
    const NodeId at = stack.back();
    stack.pop_back();
    for (auto c : nodes_.at(at).children) {
      const Node& n = nodes_.at(c);
      if (n.kind != Node::Kind::Element) continue;
      // Collects every input, select and textarea below the form, including hidden or disabled
      // ones, which field_valid passes.
      if (n.tag == "input" || n.tag == "select" || n.tag == "textarea") inside.push_back(c);
      stack.push_back(c);
    }
  }
  return std::all_of(inside.begin(), inside.end(), [&](NodeId f) { return field_valid(f); });
}

bool TestDom::form_valid(std::string_view selector) const {
  const NodeId target = get(selector).id();
  auto form = enclosing(target, "form");
  // Starting from the form element itself works, since enclosing includes the start node.
  if (!form) throw std::logic_error(std::string(selector) + " is not in a form");
  return form_valid_at(*form);
}

void TestDom::submit_form(NodeId form, bool validate) {
  // An invalid form sends no submit event.
  if (validate && !form_valid_at(form)) return;  // the page shows its own bubble instead
  dispatch(form, "submit");
}

// ---- selects ----

std::vector<NodeId> TestDom::options_of(NodeId select) const {
  // Options are returned in child order: direct options plus those inside a direct optgroup.
  // Deeper nesting is not searched.
  std::vector<NodeId> out;
  for (auto c : nodes_.at(select).children) {
    const Node& n = nodes_.at(c);
    if (n.kind != Node::Kind::Element) continue;
    if (n.tag == "option") out.push_back(c);
    if (n.tag == "optgroup") {
      for (auto g : n.children) {
        if (nodes_.at(g).kind == Node::Kind::Element && nodes_.at(g).tag == "option") out.push_back(g);
      }
    }
  }
  return out;
}

std::string TestDom::option_value(NodeId option) const {
  const NodeRef ref(*this, option);
  // A present value attribute wins, even when empty; otherwise the option's text is its value.
  if (auto v = ref.attr("value")) return *v;
  return ref.text();
}

std::string TestDom::select_value(NodeId select) const {
  // The first selected option gives the value; with none selected the select reads "".
  for (auto o : options_of(select)) {
    if (nodes_.at(o).selectedness) return option_value(o);
  }
  return {};
}

// As the page does: the first option of that value, or none at all (the select then reads "").
void TestDom::set_select_value(NodeId select, const std::string& value) {
  // Every option becomes dirty, and only the first match is selected. With options a, b, a and
  // value "a", only the first a is selected; with value "c", none is.
  bool found = false;
  for (auto o : options_of(select)) {
    Node& n = nodes_.at(o);
    n.selectedness = !found && option_value(o) == value;
    n.selectedness_dirty = true;
    found = found || n.selectedness;
  }
}

// Selecting an option clears the others of its select. Deselecting lets reset_select choose again.
// An option outside any select only changes its own flag.
void TestDom::set_selectedness(NodeId option, bool on, bool by_program) {
  Node& n = nodes_.at(option);
  n.selectedness = on;
  if (by_program) n.selectedness_dirty = true;
  auto select = enclosing(option, "select");
  if (!select) return;
  if (on) {
    for (auto o : options_of(*select)) {
      if (o != option) nodes_.at(o).selectedness = false;
    }
  } else {
    reset_select(*select, std::nullopt);
  }
}

// The page's rule when options come or go: an inserted selected option wins; with none
// selected, the first enabled option is.
void TestDom::reset_select(NodeId select, std::optional<NodeId> inserted) {
  const auto options = options_of(select);
  if (inserted) {
    for (auto o : options) {
      // The inserted node wins if it is the selected option itself or the optgroup holding it, and
      // every other option is cleared.
      if (nodes_.at(o).selectedness && (o == *inserted || enclosing(o, "optgroup") == inserted)) {
        for (auto other : options) {
          if (other != o) nodes_.at(other).selectedness = false;
        }
        return;
      }
    }
  }
  // If some option is still selected, it stays.
  if (std::any_of(options.begin(), options.end(), [&](NodeId o) { return nodes_.at(o).selectedness; })) return;
  for (auto o : options) {
    // With none selected, the first option without a disabled attribute is chosen. If every option
    // is disabled, none is.
    if (!NodeRef(*this, o).attr("disabled")) {
      nodes_.at(o).selectedness = true;
      return;
    }
  }
}

void TestDom::after_tree_change(NodeId parent, std::optional<NodeId> inserted) {
  const Node& p = nodes_.at(parent);
  // Only a select, or an optgroup whose parent is a select, re-picks its option; every other
  // parent is ignored.
  if (p.kind != Node::Kind::Element) return;
  if (p.tag == "select") reset_select(parent, inserted);
  else if (p.tag == "optgroup" && p.parent && nodes_.at(*p.parent).tag == "select") reset_select(*p.parent, inserted);
}

}  // namespace platform::testing
