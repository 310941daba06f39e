// Page-head elements follow the components that declare them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"
#include "tests/unit/reactive/manual_task.hpp"

using namespace platform::reactive;
namespace head = platform::head;
using platform::async::run_until_idle;
using platform::testing::TestApp;

namespace {

struct PageProps {
  std::string name;
  bool operator==(const PageProps&) const = default;
};

// Declares a title, two meta entries and a canonical link; the title is kept apart from
// head().nodes, which hold the other three.
Element Page(const PageProps& props) {
  head::title(props.name + " | Shop");
  head::meta_name("description", "About " + props.name);
  head::meta_property("og:title", props.name);
  head::canonical("/" + props.name);
  return p(props.name);
}

struct ShellProps {
  Signal<std::string> page;
  // The defaulted equality compares this pointer by address, so props stay equal while the same
  // source is used.
  reactive_test::ManualSource<int>* slow;
  bool operator==(const ShellProps&) const = default;
};

// Wraps the source's next() in a Task for use_resource; it completes only once the test releases
// the source.
Task<int> wait_for(reactive_test::ManualSource<int>* s) { co_return co_await s->next(); }

Element SlowPage(const ShellProps& props) {
  auto load = use_resource([s = props.slow] { return wait_for(s); });
  head::title("Slow");
  // value_or(0) covers the render before the load ends; the test shows no title appears until
  // then, although head::title runs in this render.
  return p(std::to_string(load.get().value_or(0)));
}

Element Shell(const ShellProps& props) {
  // Declared before the body's component, so the stylesheet is first in tree order and stays when
  // the page becomes nothing.
  head::stylesheet("/style.css");
  const std::string page = props.page.get();
  Element body;
  if (page == "none") body = nothing();
  else if (page == "slow") body = component(SlowPage, props);
  else body = component(Page, {page});
  return div(body);
}

// Gives each node as tag, first attribute's value and last attribute's value, e.g. rel stylesheet
// with href /style.css gives link:stylesheet=/style.css; a node without attributes would make
// front() undefined.
std::vector<std::string> tags_and_first_values(const HeadState& h) {
  std::vector<std::string> out;
  for (const auto& n : h.nodes) out.push_back(n.tag + ":" + n.attrs.front().second + "=" + n.attrs.back().second);
  return out;
}

TEST(Head, ElementsComeInTreeOrderAndAreReplacedOnNavigation) {
  reactive_test::ManualSource<int> slow;
  ShellProps props{Signal<std::string>("cart"), &slow};
  TestApp app(component(Shell, props));
  auto& dom = app.dom();
  EXPECT_EQ(dom.title(), "cart | Shop");
  EXPECT_EQ(tags_and_first_values(dom.head()),
            (std::vector<std::string>{"link:stylesheet=/style.css", "meta:description=About cart",
                                      "meta:og:title=cart", "link:canonical=/cart"}));
  EXPECT_EQ(dom.meta("og:title"), "cart");
  EXPECT_EQ(dom.link_href("canonical"), "/cart");

  props.page.set("terms");
  run_until_idle();
  EXPECT_EQ(dom.title(), "terms | Shop");
  EXPECT_EQ(dom.meta("description"), "About terms");
  // The stylesheet plus the new page's three entries: the old page's ones were replaced, not added
  // to.
  EXPECT_EQ(dom.head().nodes.size(), 4u);

  // Gone with its component; a render that declares the same again sends nothing new.
  props.page.set("none");
  run_until_idle();
  EXPECT_EQ(dom.title(), std::nullopt);
  EXPECT_EQ(tags_and_first_values(dom.head()), std::vector<std::string>{"link:stylesheet=/style.css"});
  // Number of head updates sent so far; an equal number after the same render shows nothing was
  // resent.
  const auto updates = dom.head_updates();
  props.page.set("none");
  run_until_idle();
  EXPECT_EQ(dom.head_updates(), updates);
}

TEST(Head, ASuspendedComponentDeclaresNothingUntilItsLoadEnds) {
  reactive_test::ManualSource<int> slow;
  ShellProps props{Signal<std::string>("slow"), &slow};
  TestApp app(component(Shell, props));
  auto& dom = app.dom();
  EXPECT_EQ(dom.title(), std::nullopt);
  EXPECT_EQ(dom.link_href("stylesheet"), "/style.css");  // the frame's own head is there at once
  slow.release(0, 3);
  run_until_idle();
  EXPECT_EQ(dom.title(), "Slow");
  EXPECT_EQ(dom.text("p"), "3");
}

}  // namespace
