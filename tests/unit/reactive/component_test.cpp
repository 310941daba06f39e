// Components, props equality, signals and hooks, through small trees on TestDom.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"

using namespace platform::reactive;
using platform::async::run_until_idle;
using platform::testing::TestApp;

namespace {

// Counters and a signal shared with components through a pointer in their props. Tests read the
// counters to tell which components actually rendered.
struct Probe {
  int parent_renders = 0;
  int child_renders = 0;
  Signal<int> outer{0};
};

// The defaulted equality compares the probe pointer and the label. When it holds, the runtime
// skips the child's render.
struct ChildProps {
  Probe* probe;
  std::string label;
  bool operator==(const ChildProps&) const = default;
};

Element Child(const ChildProps& p) {
  ++p.probe->child_renders;
  // Local state lives in the child's own scope, so a click re-renders the child without touching
  // the parent.
  auto local = use_signal(0);
  return span({cls("child"), on_click([local] { local.set(local.peek() + 1); })},
              p.label + ":" + std::to_string(local.get()));
}

struct ParentProps {
  Probe* probe;
  bool operator==(const ParentProps&) const = default;
};

Element Parent(const ParentProps& p) {
  ++p.probe->parent_renders;
  // Reading with get subscribes Parent to outer, so each write to outer re-renders it.
  const int n = p.probe->outer.get();
  // The child's label changes only on even values, so odd writes give it equal props.
  return div({cls("parent")}, text(std::to_string(n)),
             component(Child, {p.probe, "label" + std::to_string(n / 2)}));
}

TEST(Components, ChildRendersOnlyWhenPropsDifferOrItsOwnSignalChanges) {
  Probe probe;
  TestApp app(component(Parent, {&probe}));
  EXPECT_EQ(app.dom().text(".parent"), "0label0:0");
  EXPECT_EQ(probe.parent_renders, 1);
  EXPECT_EQ(probe.child_renders, 1);

  // n/2 is 1/2 = 0, so the label stays "label0" and the child's props compare equal.
  probe.outer.set(1);  // parent renders, child props equal
  run_until_idle();
  EXPECT_EQ(probe.parent_renders, 2);
  EXPECT_EQ(probe.child_renders, 1);
  EXPECT_EQ(app.dom().text(".parent"), "1label0:0");

  probe.outer.set(2);  // child props differ
  run_until_idle();
  // 2/2 = 1 makes the label "label1", so the props differ and the child renders once more.
  EXPECT_EQ(probe.child_renders, 2);
  EXPECT_EQ(app.dom().text(".child"), "label1:0");

  app.dom().click(".child");  // child's own signal: only the child renders
  run_until_idle();
  // Three parent renders are the initial one plus the writes of 1 and 2; the click adds none to
  // the parent.
  EXPECT_EQ(probe.parent_renders, 3);
  EXPECT_EQ(probe.child_renders, 3);
  EXPECT_EQ(app.dom().text(".child"), "label1:1");
}

TEST(Components, EverySetNotifiesEvenWithAnEqualValueAndWritesCoalesceIntoOnePass) {
  Probe probe;
  TestApp app(component(Parent, {&probe}));
  probe.outer.set(0);
  run_until_idle();
  // Writing 0 over 0 still triggers a second parent render.
  EXPECT_EQ(probe.parent_renders, 2);

  probe.outer.set(4);
  probe.outer.set(5);
  probe.outer.set(6);
  run_until_idle();
  // The three writes before run_until_idle give a single render. The last value wins: 6 shows as
  // "6", and 6/2 = 3 gives "label3".
  EXPECT_EQ(probe.parent_renders, 3);
  EXPECT_EQ(app.dom().text(".parent"), "6label3:0");
}

struct PeekProps {
  Probe* probe;
  bool operator==(const PeekProps&) const = default;
};

Element Peeker(const PeekProps& props) {
  ++props.probe->parent_renders;
  // peek reads the value without subscribing, so the write of 7 neither re-renders Peeker nor
  // changes its "0".
  return p(std::to_string(props.probe->outer.peek()));
}

TEST(Components, PeekDoesNotSubscribe) {
  Probe probe;
  TestApp app(component(Peeker, {&probe}));
  probe.outer.set(7);
  run_until_idle();
  EXPECT_EQ(probe.parent_renders, 1);
  EXPECT_EQ(app.dom().text("p"), "0");
}

// Props small enough are held inside the element and the scope, larger ones on the heap; both
// must survive the moves of a growing, reordered list, copies of one element, and updates.
struct SmallProps {
  Probe* probe;
  std::string label;
  bool operator==(const SmallProps&) const = default;
};
struct LargeProps {
  Probe* probe;
  std::array<std::string, 6> words;
  bool operator==(const LargeProps&) const = default;
};
// Pins each props type to one storage path, inline or on the heap, so the test below covers both.
static_assert(detail::ComponentSlot::fits_inline<detail::ComponentOf<SmallProps>>());
static_assert(!detail::ComponentSlot::fits_inline<detail::ComponentOf<LargeProps>>());

Element SmallCard(const SmallProps& props) {
  ++props.probe->child_renders;
  auto clicks = use_signal(0);
  return button({cls("small"), on_click([clicks] { clicks.set(clicks.peek() + 1); })},
                props.label + ":" + std::to_string(clicks.get()));
}

Element LargeCard(const LargeProps& props) {
  ++props.probe->child_renders;
  std::string joined;
  for (const auto& w : props.words) joined += w;
  return span({cls("large")}, joined);
}

struct ListProps {
  Probe* probe;
  bool operator==(const ListProps&) const = default;
};

// Six keyed cards rotated by outer, plus an unkeyed small and large element each placed twice.
Element CardList(const ListProps& props) {
  const int n = props.probe->outer.get();
  std::vector<Element> cards;  // not reserved: the list moves its elements as it grows
  for (int i = 0; i < 6; ++i) {
    // With n = 1, i = 0 gives k = 1 and i = 5 gives k = 0, so c0 moves from first to last.
    const int k = (i + n) % 6;  // each write rotates the list
    const std::string name = "c" + std::to_string(k);
    // Even k makes a SmallCard with inline props; odd k makes a LargeCard with heap props.
    if (k % 2 == 0) {
      cards.push_back(component(SmallCard, {props.probe, name}).with_key(name));
    } else {
      // The last word becomes "!" only once n reaches 10, which is how the large cards' props are
      // changed later.
      LargeProps large{props.probe, {name, "-", std::string(20, 'x'), "", "", n >= 10 ? "!" : ""}};
      cards.push_back(component(LargeCard, large).with_key(name));
    }
  }
  // The same element value is placed twice below, so one element is copied into two mounted
  // components.
  const Element twice = component(SmallCard, {props.probe, "twin"});
  const Element large_twice = component(LargeCard, {props.probe, {"big", "", "", "", "", ""}});
  return div(div({cls("list")}, std::move(cards)), div({cls("twins")}, twice, twice),
             div({cls("large-twins")}, large_twice, large_twice));
}

TEST(Components, PropsHeldInlineOrOnTheHeapSurviveMovesCopiesAndUpdates) {
  Probe probe;
  TestApp app(component(CardList, {&probe}));
  const std::string x20(20, 'x');
  EXPECT_EQ(app.dom().text(".list"), "c0:0c1-" + x20 + "c2:0c3-" + x20 + "c4:0c5-" + x20);
  EXPECT_EQ(app.dom().text(".twins"), "twin:0twin:0");
  EXPECT_EQ(app.dom().text(".large-twins"), "bigbig");
  // Ten renders: six list cards, two small twins and two large twins.
  EXPECT_EQ(probe.child_renders, 10);

  // Only the first twin is clicked, so the second keeps its own count of 0. The second click hits
  // c0, the first small card in the list.
  app.dom().click(".twins .small");  // the copies have a state each
  app.dom().click(".list .small");
  run_until_idle();
  EXPECT_EQ(app.dom().text(".twins"), "twin:1twin:0");

  probe.outer.set(1);  // rotated: every card moved, none with new props
  run_until_idle();
  // Twelve renders are the ten initial ones plus the two clicked small cards; moving the keyed
  // cards added none.
  EXPECT_EQ(probe.child_renders, 12);
  EXPECT_EQ(app.dom().text(".list"), "c1-" + x20 + "c2:0c3-" + x20 + "c4:0c5-" + x20 + "c0:1");

  probe.outer.set(11);  // the large cards' props change
  run_until_idle();
  // With n = 11, k = (i + 5) % 6 orders the cards c5, c0, c1, c2, c3, c4. Only the three large
  // cards c1, c3 and c5 get new props, so the count goes from 12 to 15. c0 keeps its ":1" through
  // the moves.
  EXPECT_EQ(probe.child_renders, 15);
  EXPECT_EQ(app.dom().text(".list"), "c5-" + x20 + "!c0:1c1-" + x20 + "!c2:0c3-" + x20 + "!c4:0");
}

// ---- hooks by call order, context ----

struct Theme {
  Signal<std::string> name;
};

Element ThemeLabel() {
  // Finds the Theme provided by the nearest ancestor. Reading theme.name with get below subscribes
  // the label to it.
  auto theme = use_context<Theme>();
  auto count = use_signal(0);
  return button({cls("label"), on_click([count] { count.set(count.peek() + 1); })},
                theme.name.get() + "/" + std::to_string(count.get()));
}

Element ThemeRoot() {
  auto first = use_signal(std::string("a"));
  // The Theme's own use_signal sits between the two others in call order, so each hook must be
  // matched by position.
  auto theme = provide_context(Theme{use_signal(std::string("light"))});
  auto second = use_signal(std::string("b"));
  return div({cls("root"), on_click([theme] { theme.name.set("dark"); })},
             span({cls("order")}, first.get() + second.get()), component(ThemeLabel));
}

TEST(Hooks, StateIsFoundByCallOrderAndContextReachesDescendants) {
  TestApp app(component(ThemeRoot));
  EXPECT_EQ(app.dom().text(".label"), "light/0");
  // The label's handler increments its count, then the root's handler sets the theme to "dark".
  // Both changes show after one pass.
  app.dom().click(".label");  // the label's own state, then the click bubbles to the root
  run_until_idle();
  EXPECT_EQ(app.dom().text(".label"), "dark/1");
  EXPECT_EQ(app.dom().text(".order"), "ab");
}

TEST(Hooks, RootContextsComeFromTheRuntime) {
  // The callback provides the Theme at runtime level, so a root component with no providing
  // ancestor still finds one.
  TestApp app(component(ThemeLabel), [](Runtime& rt) {
    rt.provide_context(Theme{Signal<std::string>("from-window")});
  });
  EXPECT_EQ(app.dom().text(".label"), "from-window/0");
}

Element OrphanLabel() {
  // No ancestor and no runtime provides a Theme, so the first render dies. The death test expects
  // the message to contain "Theme".
  use_context<Theme>();
  return nothing();
}

TEST(HooksDeathTest, MissingContextAbortsNamingTheType) {
  EXPECT_DEATH({ TestApp app(component(OrphanLabel)); }, "Theme");
}

struct FlipProps {
  Signal<bool> flip;
  bool operator==(const FlipProps&) const = default;
};

// flip is read with get, so a write re-renders the component. Its first hook then changes from an
// int signal to a string signal, and the runtime aborts with a message containing "order".
Element HookFlipper(const FlipProps& p) {
  if (p.flip.get()) {
    use_signal(std::string("x"));
  } else {
    use_signal(0);
  }
  return nothing();
}

TEST(HooksDeathTest, ChangedHookOrderAborts) {
  EXPECT_DEATH(
      {
        Signal<bool> flip(false);
        TestApp app(component(HookFlipper, {flip}));
        flip.set(true);
        run_until_idle();
      },
      "order");
}

// ---- memo and callbacks ----

struct MemoProps {
  Probe* probe;
  bool operator==(const MemoProps&) const = default;
};

Element Parity(const MemoProps& p) {
  auto outer = p.probe->outer;
  // outer is read only inside the memo, so the component's only subscription is to the memo's
  // result.
  auto even = use_memo([outer] { return outer.get() % 2 == 0; });
  ++p.probe->child_renders;
  return span({cls("parity")}, even.get() ? "even" : "odd");
}

TEST(Hooks, MemoNotifiesItsReadersOnlyWhenTheResultChanges) {
  Probe probe;
  TestApp app(component(Parity, {&probe}));
  EXPECT_EQ(app.dom().text(".parity"), "even");
  probe.outer.set(2);
  run_until_idle();
  // Going from 0 to 2 leaves the result "even", so the component is not notified and the count
  // stays at 1.
  EXPECT_EQ(probe.child_renders, 1);
  probe.outer.set(3);
  run_until_idle();
  // 3 makes the result "odd", which is a change, so the component renders a second time.
  EXPECT_EQ(probe.child_renders, 2);
  EXPECT_EQ(app.dom().text(".parity"), "odd");
}

struct ButtonProps {
  Probe* probe;
  Callback<> on_press;
  bool operator==(const ButtonProps&) const = default;
};

Element PressButton(const ButtonProps& p) {
  ++p.probe->child_renders;
  // The handler holds its own copy of the Callback taken from the props at render time.
  return button({cls("press"), on_click([cb = p.on_press] { cb(); })}, "press");
}

Element CallbackOwner(const MemoProps& p) {
  auto presses = use_signal(0);
  const int step = p.probe->outer.get() + 1;
  // A new closure every render, one identity for the child's props.
  auto on_press = use_callback([presses, step] { presses.set(presses.peek() + step); });
  return div(span({cls("presses")}, std::to_string(presses.get())),
             component(PressButton, {p.probe, on_press}));
}

TEST(Hooks, UseCallbackKeepsPropsEqualAndCallsTheLatestClosure) {
  Probe probe;
  TestApp app(component(CallbackOwner, {&probe}));
  probe.outer.set(9);  // the owner renders; the button's props stay equal
  run_until_idle();
  EXPECT_EQ(probe.child_renders, 1);
  app.dom().click(".press");
  run_until_idle();
  // After outer becomes 9, step is 10. One press adds 10 to 0, showing the latest closure ran, not
  // the first one with step 1.
  EXPECT_EQ(app.dom().text(".presses"), "10");
}

}  // namespace
