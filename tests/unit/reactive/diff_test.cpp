// What reaches the page: elements, attributes, properties, keyed and unkeyed children,
// fragments and placeholders, and the batch each render pass sends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"

using namespace platform::reactive;
using platform::async::run_until_idle;
using platform::testing::TestApp;

namespace {

// Counts the mutations in a batch that hold the variant alternative Op.
template <class Op>
std::size_t count_ops(const MutationBatch& batch) {
  return static_cast<std::size_t>(
      std::count_if(batch.begin(), batch.end(), [](const Mutation& m) { return std::holds_alternative<Op>(m); }));
}

// The signals are read with get inside Form, so a write to any one of them re-renders it.
struct FormState {
  Signal<bool> busy{false};
  Signal<std::string> name{"ann"};
  Signal<bool> agreed{true};
  bool operator==(const FormState&) const = default;
};

Element Form(const FormState& s) {
  // One busy value drives both disabled states, the class and the choice between the span and
  // nothing().
  const bool busy = s.busy.get();
  return form({cls("f")},
              input({type("text"), value(s.name.get()), required(true), disabled(busy)}),
              input({type("checkbox"), checked(s.agreed.get())}),
              button({cls("go"), disabled(busy), cls_if(busy, "busy")}, "Go"),
              svg::svg({attr("viewBox", "0 0 10 10")}, svg::path({attr("d", "M0 0")})),
              script({type("application/ld+json"), inner_html(R"({"@type":"Product"})")}),
              busy ? nothing() : span({cls("idle")}, "idle"));
}

TEST(Elements, AttributesPropertiesNamespacesAndInnerHtmlReachThePage) {
  FormState s;
  TestApp app(component(Form, s));
  auto& dom = app.dom();
  // value(...) sets both an attribute and a property, and the checks below read them separately.
  auto text_input = dom.get("input[type=\"text\"]");
  EXPECT_EQ(text_input.attr("value"), "ann");
  EXPECT_EQ(std::get<std::string>(*text_input.prop("value")), "ann");
  // A true boolean attribute is present with an empty value. A false one leaves no attribute but
  // still sets the property to false.
  EXPECT_EQ(text_input.attr("required"), "");
  EXPECT_FALSE(text_input.attr("disabled"));
  EXPECT_EQ(std::get<bool>(*text_input.prop("disabled")), false);
  EXPECT_TRUE(dom.get("input[type=checkbox]").checked());
  // svg and path are created in the SVG namespace, while HTML elements get an empty one.
  EXPECT_EQ(dom.node(dom.get("path").id()).ns, std::string(kSvgNamespace));
  EXPECT_EQ(dom.node(dom.get("svg").id()).ns, std::string(kSvgNamespace));
  EXPECT_EQ(dom.node(dom.get("form").id()).ns, "");
  EXPECT_EQ(dom.text("script"), R"({"@type":"Product"})");
  EXPECT_EQ(dom.text(".idle"), "idle");

  // Clearing the batches limits the checks below to the update pass.
  dom.clear_batches();
  s.busy.set(true);
  s.agreed.set(false);
  run_until_idle();
  // Two signal writes before run_until_idle must produce a single batch.
  ASSERT_EQ(dom.batches().size(), 1u);
  EXPECT_EQ(dom.get("button").attr("class"), "go busy");
  EXPECT_EQ(dom.get("button").attr("disabled"), "");
  EXPECT_EQ(std::get<bool>(*dom.get("button").prop("disabled")), true);
  EXPECT_FALSE(dom.get("input[type=checkbox]").checked());
  // Unchecking clears both the property and the attribute.
  EXPECT_FALSE(dom.get("input[type=checkbox]").attr("checked"));
  // "renders nothing": the span went and nothing visible took its place.
  EXPECT_FALSE(dom.exists(".idle"));
  EXPECT_EQ(dom.get("form").children().size(), 5u);
  // Only what changed was sent: no element was created again.
  EXPECT_EQ(count_ops<op::Create>(dom.batches()[0]), 0u);
}

struct ListProps {
  Signal<std::vector<std::string>> items;
  bool keyed;
  bool operator==(const ListProps&) const = default;
};

struct RowProps {
  std::string label;
  bool operator==(const RowProps&) const = default;
};

Element Row(const RowProps& p) {
  auto clicks = use_signal(0);
  return li({cls("row"), on_click([clicks] { clicks.set(clicks.peek() + 1); })},
            p.label + "#" + std::to_string(clicks.get()));
}

Element List(const ListProps& p) {
  std::vector<Element> rows;
  for (const auto& item : p.items.get()) {
    auto row = component(Row, {item});
    // keyed chooses whether rows are matched by their item or by position.
    rows.push_back(p.keyed ? std::move(row).with_key(item) : std::move(row));
  }
  return ul(std::move(rows));
}

// Collects the ids of the li nodes in document order, to compare which nodes survived an update.
std::vector<NodeId> row_ids(const platform::testing::TestDom& dom) {
  std::vector<NodeId> ids;
  for (const auto& n : dom.query_all("li")) ids.push_back(n.id());
  return ids;
}

TEST(KeyedChildren, AreMovedNotCreatedAndKeepTheirState) {
  ListProps p{Signal<std::vector<std::string>>({"a", "b", "c", "d"}), true};
  TestApp app(component(List, p));
  auto& dom = app.dom();
  // Clicks the first row, "a", giving it a count of 1 that must follow it through the reorder.
  dom.click("li");  // a's own state
  run_until_idle();
  const auto before = row_ids(dom);

  dom.clear_batches();
  p.items.set({"d", "a", "c", "b"});
  run_until_idle();
  EXPECT_EQ(dom.texts("li"), (std::vector<std::string>{"d#0", "a#1", "c#0", "b#0"}));
  ASSERT_EQ(dom.batches().size(), 1u);
  const auto& batch = dom.batches()[0];
  EXPECT_EQ(count_ops<op::Create>(batch) + count_ops<op::Text>(batch), 0u);
  EXPECT_EQ(count_ops<op::Remove>(batch), 0u);
  // Turning a,b,c,d into d,a,c,b needs at most two moves, for example d to the front and b to the
  // end.
  EXPECT_LE(count_ops<op::InsertBefore>(batch) + count_ops<op::Append>(batch), 2u);
  auto after = row_ids(dom);
  // a, b, c and d were at 0 to 3 before, so the new order maps to before[3], before[0], before[2],
  // before[1].
  EXPECT_EQ(after, (std::vector<NodeId>{before[3], before[0], before[2], before[1]}));

  // Insert in the middle, drop one: only those are created and removed.
  dom.clear_batches();
  p.items.set({"d", "x", "a", "b"});
  run_until_idle();
  EXPECT_EQ(dom.texts("li"), (std::vector<std::string>{"d#0", "x#0", "a#1", "b#0"}));
  // Going from d,a,c,b to d,x,a,b creates only x and removes only c.
  EXPECT_EQ(count_ops<op::Create>(dom.batches()[0]), 1u);
  EXPECT_EQ(count_ops<op::Remove>(dom.batches()[0]), 1u);
}

TEST(UnkeyedChildren, AreMatchedByPosition) {
  ListProps p{Signal<std::vector<std::string>>({"a", "b", "c"}), false};
  TestApp app(component(List, p));
  auto& dom = app.dom();
  dom.click("li");
  run_until_idle();
  const auto before = row_ids(dom);
  p.items.set({"c", "a"});
  run_until_idle();
  // The first row keeps its node and state and takes the new label; the last goes.
  EXPECT_EQ(dom.texts("li"), (std::vector<std::string>{"c#1", "a#0"}));
  EXPECT_EQ(row_ids(dom), (std::vector<NodeId>{before[0], before[1]}));
}

struct SwapProps {
  Signal<int> mode;
  bool operator==(const SwapProps&) const = default;
};

// Each mode returns a different shape: two siblings, one element, an empty fragment, a nested
// fragment ending in nothing(), or bare text.
Element Swapper(const SwapProps& props) {
  switch (props.mode.get()) {
    case 0: return fragment(span("one"), span("two"));
    case 1: return div({cls("single")}, "single");
    case 2: return fragment();
    case 3: return fragment(p("a"), text("b"), fragment(p("c"), nothing()));
    default: return text("plain");
  }
}

Element Around(const SwapProps& props) {
  return div({cls("box")}, span("<"), component(Swapper, props), span(">"));
}

TEST(Fragments, ComponentsThatChangeShapeStayInPlaceAmongTheirSiblings) {
  SwapProps props{Signal<int>(0)};
  TestApp app(component(Around, props));
  auto& dom = app.dom();
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "<span><</span><div class=\"single\">single</div><span>></span>"},
      {2, "<span><</span><!----><span>></span>"},
      {3, "<span><</span><p>a</p>b<p>c</p><!----><span>></span>"},
      {0, "<span><</span><span>one</span><span>two</span><span>></span>"},
      {4, "<span><</span>plain<span>></span>"},
      {3, "<span><</span><p>a</p>b<p>c</p><!----><span>></span>"},
  };
  // The list starts from mode 0 and returns to mode 3, so every shape is both entered and left.
  for (const auto& [mode, html] : cases) {
    props.mode.set(mode);
    run_until_idle();
    EXPECT_EQ(dom.html(), "<div class=\"box\">" + html + "</div>") << "mode " << mode;
  }
}

TEST(Batches, APageLoadedAnewReceivesTheWholeContentAgain) {
  SwapProps props{Signal<int>(0)};
  TestApp app(component(Around, props));
  const std::string before = app.dom().html();
  app.dom().reload();
  // After the reload, page_ready makes the runtime send the whole tree again; the html must match
  // what it was before.
  app.runtime().page_ready();
  run_until_idle();
  EXPECT_EQ(app.dom().html(), before);
  props.mode.set(1);
  // Later updates must then apply to the reloaded page.
  run_until_idle();
  EXPECT_TRUE(app.dom().exists(".single"));
}

struct RowsProps {
  Signal<int> rows;
  Signal<std::string> label;
  bool operator==(const RowsProps&) const = default;
};

Element Rows(const RowsProps& props) {
  std::vector<Element> items;
  // Each li is keyed by its index, so growing or shrinking the count keeps the surviving rows.
  for (int i = 0; i < props.rows.get(); ++i) items.push_back(li({key(std::to_string(i))}, std::to_string(i)));
  return div(h2(props.label.get()), ul(std::move(items)));
}

// A batch buffer serves the next pass once emptied: after large and small batches alike, each
// pass sends its own mutations only.
TEST(Batches, EachPassSendsOnlyItsOwnMutationsAfterLargeAndSmallOnes) {
  RowsProps props{Signal<int>(100), Signal<std::string>("a")};
  TestApp app(component(Rows, props));
  auto& dom = app.dom();
  ASSERT_EQ(dom.batches().size(), 1u);
  // The first batch for 100 rows holds over 300 mutations, so it is a large one.
  EXPECT_GT(dom.batches()[0].size(), 300u);
  const auto label_pass = [&](const std::string& label) {
    props.label.set(label);
    run_until_idle();
    // Changing the h2 label takes exactly one mutation. A batch holding leftovers from an earlier
    // pass would be larger.
    EXPECT_EQ(dom.batches().back().size(), 1u) << label;
    EXPECT_EQ(dom.text("h2"), label);
  };
  label_pass("b");
  label_pass("c");
  props.rows.set(300);
  run_until_idle();
  EXPECT_EQ(dom.count("li"), 300u);
  label_pass("d");
  props.rows.set(1);
  run_until_idle();
  EXPECT_EQ(dom.count("li"), 1u);
  label_pass("e");
  // Seven batches: the first render plus the passes for b, c, 300 rows, d, one row and e.
  EXPECT_EQ(dom.batches().size(), 7u);
}

TEST(Batches, OneBatchPerPassAndItsJsonFollowsThePageProtocol) {
  SwapProps props{Signal<int>(1)};
  TestApp app(component(Around, props));
  auto& dom = app.dom();
  ASSERT_EQ(dom.batches().size(), 1u);
  const auto json = to_json(dom.batches()[0]);
  ASSERT_TRUE(json.is_array());
  // In mode 1 the first mutation creates the div with an empty namespace, and the last appends it
  // to node 0.
  EXPECT_EQ(json[0], nlohmann::json::parse(R"(["create", 1, "div", ""])"));
  EXPECT_EQ(json.back(), nlohmann::json::parse(R"(["append", 0, 1])"));

  // Lists each mutation kind, with set_prop given both a bool and a string, so every JSON form is
  // pinned.
  MutationBatch all = {op::Create{1, "svg", std::string(kSvgNamespace)}, op::Text{2, "t"}, op::Placeholder{3},
                       op::SetAttr{1, "class", "x"}, op::RemoveAttr{1, "class"},
                       op::SetProp{4, "checked", true}, op::SetProp{4, "value", std::string("v")},
                       op::SetText{2, "u"}, op::Append{0, 1}, op::InsertBefore{1, 2, 3}, op::Remove{3},
                       op::Replace{2, 5}, op::Listen{1, "click"}, op::Unlisten{1, "click"},
                       op::SetInnerHtml{6, "{}"}};
  EXPECT_EQ(to_json(all), nlohmann::json::parse(R"([
    ["create", 1, "svg", "http://www.w3.org/2000/svg"], ["text", 2, "t"], ["placeholder", 3],
    ["set_attr", 1, "class", "x"], ["remove_attr", 1, "class"], ["set_prop", 4, "checked", true],
    ["set_prop", 4, "value", "v"], ["set_text", 2, "u"], ["append", 0, 1], ["insert_before", 1, 2, 3],
    ["remove", 3], ["replace", 2, 5], ["listen", 1, "click"], ["unlisten", 1, "click"],
    ["set_inner_html", 6, "{}"]])"));

  HeadState head{"T", {{"meta", {{"name", "description"}, {"content", "d"}}}}};
  EXPECT_EQ(to_json(head), nlohmann::json::parse(
                               R"({"title":"T","nodes":[["meta",{"name":"description","content":"d"}]]})"));
  // A HeadState without a title serialises its title as null and its nodes as an empty array.
  EXPECT_EQ(to_json(HeadState{}), nlohmann::json::parse(R"({"title":null,"nodes":[]})"));
}

}  // namespace
