// Pagination on TestDom: the window of page numbers, the arrows, and what a click writes.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "frontend/src/ui/pagination.hpp"
#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"

using namespace platform::reactive;
using platform::async::run_until_idle;
using platform::testing::NodeRef;
using platform::testing::TestApp;
using platform::testing::TestDom;
using quilora::ui::pagination;

namespace {

using PageSignal = Signal<std::uint64_t>;

// The row as one line: "‹ Prev" and "Next ›" dropped, the current page in brackets.
std::string row(const TestDom& dom) {
  // Builds the row in the format the test cases use, so each case compares as one string.
  std::string out;
  auto items = dom.get("nav.pagination").children();
  // Indexes 0 and size - 1 are the two arrows, so they are skipped. Ellipsis spans stay in the row
  // as "…".
  for (std::size_t i = 1; i + 1 < items.size(); ++i) {
    std::string label = items[i].text();
    if (items[i].has_class("page-current")) label = "[" + label + "]";
    if (!out.empty()) out += ' ';
    out += label;
  }
  return out;
}

// For buttons that no selector tells apart (the jumps carry no attributes of their own).
void click_node(TestApp& app, const NodeRef& node) {
  // Sends a click straight to the runtime by node id and does not run the loop, so callers can
  // read the signal before settling.
  PageEvent ev;
  ev.type = "click";
  ev.target = node.id();
  app.runtime().deliver_event(ev);
}

struct Case {
  std::uint64_t total;
  std::uint64_t current;
  const char* buttons;
};

TEST(Pagination, ShowsTheWindowOfTheTableOfExamples) {
  // Up to 7 pages, all are shown. Beyond that, the cases show a window of 3 pages on each side of
  // current, clipped to 1..total. Page 1 and "…" come before the window when it starts above 1,
  // and "…" and the last page come after it when it ends below total. For example, 10 of 20 gives
  // 7..13.
  const Case cases[] = {
      {5, 3, "1 2 [3] 4 5"},
      {7, 7, "1 2 3 4 5 6 [7]"},
      {8, 4, "1 2 3 [4] 5 6 7 … 8"},
      {8, 5, "1 … 2 3 4 [5] 6 7 8"},
      {20, 4, "1 2 3 [4] 5 6 7 … 20"},
      {20, 5, "1 … 2 3 4 [5] 6 7 8 … 20"},
      {20, 10, "1 … 7 8 9 [10] 11 12 13 … 20"},
      {20, 16, "1 … 13 14 15 [16] 17 18 19 … 20"},
      {20, 17, "1 … 14 15 16 [17] 18 19 20"},
      // Outside 1..total: nothing is marked current.
      {5, 0, "1 2 3 4 5"},
      {5, 9, "1 2 3 4 5"},
      {2, 1, "[1] 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("total " + std::to_string(c.total) + ", current " + std::to_string(c.current));
    PageSignal page(c.current);
    TestApp app(pagination(page, c.total));
    EXPECT_EQ(row(app.dom()), c.buttons);
  }
}

TEST(Pagination, StaysFiniteAtTheTopOfTheIntegerRange) {
  // At the largest value, current + 3 cannot be formed without wrapping around.
  constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
  PageSignal page(max);
  TestApp app(pagination(page, max));
  std::string expected = "1 …";
  // The loop uses != instead of <= because n <= max is always true. It appends max - 6 through max
  // - 1, so the window is seven pages clipped at the top.
  for (std::uint64_t n = max - 6; n != max; ++n) expected += " " + std::to_string(n);
  expected += " [" + std::to_string(max) + "]";
  EXPECT_EQ(row(app.dom()), expected);
  EXPECT_TRUE(app.dom().exists("button[aria-label=\"Next page\"][disabled]"));
}

TEST(Pagination, RendersNothingBelowTwoPages) {
  for (std::uint64_t total : {0u, 1u}) {
    for (std::uint64_t current : {0u, 1u, 3u}) {
      PageSignal page(current);
      TestApp app(pagination(page, total));
      // Only an empty comment node is rendered, with no nav at all.
      EXPECT_EQ(app.dom().html(), "<!---->") << total << "/" << current;
      EXPECT_FALSE(app.dom().exists("nav"));
    }
  }
}

TEST(Pagination, MarksUpButtonsForAssistiveTechnology) {
  PageSignal page(5);
  TestApp app(pagination(page, 20));
  const TestDom& dom = app.dom();
  EXPECT_EQ(dom.attr("nav", "aria-label"), "Search results pages");
  EXPECT_EQ(dom.attr("nav", "class"), "pagination");

  auto items = dom.get("nav").children();
  // For 5 of 20 there are 13 children: the two arrows, pages 1 and 20, two ellipses and the seven
  // pages 2..8.
  ASSERT_EQ(items.size(), 13u);
  EXPECT_EQ(items.front().text(), "‹ Prev");
  EXPECT_EQ(items.front().attr("aria-label"), "Previous page");
  EXPECT_EQ(items.back().text(), "Next ›");
  EXPECT_EQ(items.back().attr("aria-label"), "Next page");

  // The jump to page 1 and the one to the last page carry no aria attributes.
  EXPECT_EQ(items[1].html(), "<button class=\"page-btn\">1</button>");
  EXPECT_EQ(items[2].html(), "<span class=\"page-ellipsis\">…</span>");
  EXPECT_EQ(items[11].html(), "<button class=\"page-btn\">20</button>");

  NodeRef current = dom.get("button.page-current");
  EXPECT_EQ(current.attr("aria-label"), "Page 5");
  EXPECT_EQ(current.attr("aria-current"), "page");
  EXPECT_EQ(current.attr("class"), "page-btn page-current");
  // Pages other than the current one carry aria-current "false" instead of leaving it out.
  EXPECT_EQ(dom.attr("button[aria-label=\"Page 6\"]", "aria-current"), "false");
}

struct ArrowCase {
  std::uint64_t total;
  std::uint64_t current;
  bool prev_disabled;
  bool next_disabled;
  std::uint64_t prev_target;
  std::uint64_t next_target;
};

TEST(Pagination, ArrowsAreDisabledAtTheEndsAndLeadOneStepWithinRange) {
  // Out-of-range pages step by one from current without clamping. 0 of 5 leads forward to 1, and 9
  // of 5 leads back to 8.
  const ArrowCase cases[] = {
      {5, 1, true, false, 1, 2},   {5, 5, false, true, 4, 5}, {5, 3, false, false, 2, 4},
      {5, 0, true, false, 1, 1},   {5, 9, false, true, 8, 5},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.total));
    PageSignal page(c.current);
    TestApp app(pagination(page, c.total));
    EXPECT_EQ(app.dom().exists("button[aria-label=\"Previous page\"][disabled]"), c.prev_disabled);
    EXPECT_EQ(app.dom().exists("button[aria-label=\"Next page\"][disabled]"), c.next_disabled);

    // A disabled button receives no clicks.
    app.dom().click("button[aria-label=\"Previous page\"]");
    // A disabled arrow leaves the signal untouched.
    EXPECT_EQ(page.peek(), c.prev_disabled ? c.current : c.prev_target);
    // The signal is reset and the loop settled so the next arrow is tested from the case's own
    // page.
    page.set(c.current);
    run_until_idle();
    app.dom().click("button[aria-label=\"Next page\"]");
    EXPECT_EQ(page.peek(), c.next_disabled ? c.current : c.next_target);
  }
}

struct WatchedProps {
  PageSignal page;
  int* reads;
  bool operator==(const WatchedProps&) const = default;
};

// Pagination beside a reader of the same signal, as a results page has it.
Element Watched(const WatchedProps& props) {
  // Counts each run of the component, so the test can see when a write reaches a reader of the
  // signal.
  ++*props.reads;
  return div(span({cls("shown")}, std::to_string(props.page.get())), pagination(props.page, 20));
}

TEST(Pagination, EveryClickWritesTheSignalEvenTheCurrentPageAndTheRowFollows) {
  PageSignal page(5);
  int reads = 0;
  TestApp app(component(Watched, {page, &reads}));
  // One run at mount.
  ASSERT_EQ(reads, 1);

  app.dom().click("button.page-current");
  run_until_idle();
  EXPECT_EQ(page.peek(), 5u);
  // Clicking the current page still writes 5, and that same-value write reruns the reader.
  EXPECT_EQ(reads, 2);  // the reader was notified of the same value

  app.dom().click("button[aria-label=\"Page 8\"]");
  run_until_idle();
  EXPECT_EQ(app.dom().text(".shown"), "8");
  // The row is rebuilt around 8: window 5..11, with ellipses on both sides.
  EXPECT_EQ(row(app.dom()), "1 … 5 6 7 [8] 9 10 11 … 20");

  // The jumps to the first and the last page.
  click_node(app, app.dom().get("nav").children()[1]);
  // The write happens while the event is delivered, before the loop runs.
  EXPECT_EQ(page.peek(), 1u);
  run_until_idle();
  // Moving to page 10 keeps a trailing ellipsis, so the jump to 20 is the child just before "Next
  // ›".
  page.set(10);
  run_until_idle();
  auto items = app.dom().get("nav").children();
  click_node(app, items[items.size() - 2]);
  EXPECT_EQ(page.peek(), 20u);
}

}  // namespace
