// Loads, long-lived tasks, spawned tasks, effects and the whole-content suspense rule.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"
#include "tests/unit/reactive/manual_task.hpp"

using namespace platform::reactive;
using platform::async::run_until_idle;
using platform::testing::TestApp;
using reactive_test::ManualSource;

namespace {

// Components reach this shared state through a `WorldProps` pointer. `server` holds each fetch
// until the test releases it by index. `query` is read by `Page`'s loader, `show_page` decides
// whether `Frame` mounts a `Page`, and `user` is read by `Frame`'s effect. The two logs record
// every effect run in order.
struct World {
  ManualSource<std::string> server;
  Signal<int> query{1};
  Signal<bool> show_page{true};
  Signal<std::string> user{"nobody"};
  std::vector<std::string> effect_log;
  std::vector<std::string> saved_users;
  int page_renders = 0;
};

// The defaulted comparison looks only at the pointer, so props built from the same `World` compare
// equal.
struct WorldProps {
  World* w;
  bool operator==(const WorldProps&) const = default;
};

// Each call takes the next slot of `server`, so slot indexes follow the order in which runs began.
// With q = 1 and the slot released with "a", the result is "q1=a". `w` and `q` are parameters, so
// the coroutine frame keeps its own copies across the suspension.
Task<std::string> fetch(World* w, int q) {
  std::string body = co_await w->server.next();
  co_return "q" + std::to_string(q) + "=" + body;
}

// Every render of a `Page` increments the shared counter, so renders of a remounted page add to
// the same count.
Element Page(const WorldProps& p) {
  World* w = p.w;
  ++w->page_renders;
  auto clicks = use_signal(0);
  // `query.get()` is evaluated when the loader is called, before `fetch` first suspends, so the
  // loader reads `query` on every run.
  auto data = use_resource([w] { return fetch(w, w->query.get()); });
  // The effect reads `clicks` with `get()`, so only `clicks` writes bring it back. It logs the
  // count it sees, for example "clicks=0" on the first showing.
  use_effect([w, clicks] { w->effect_log.push_back("clicks=" + std::to_string(clicks.get())); });
  // This stays empty until a run has delivered, and keeps the last delivered value while a later
  // run is pending.
  auto value = data.get();
  return div({cls("page")},
             button({cls("more"), on_click([clicks] { clicks.set(clicks.peek() + 1); })},
                    std::to_string(clicks.get())),
             span({cls("data")}, value ? *value : std::string("none")));
}

// The nav bar's own state. The tests read its count through the text of `.bar`, which is "nav0"
// before any click and "nav1" after one.
Element Tally() {
  auto n = use_signal(0);
  return button({cls("tally"), on_click([n] { n.set(n.peek() + 1); })}, std::to_string(n.get()));
}

Element Frame(const WorldProps& p) {
  World* w = p.w;
  // The effect reads `user` with `get()`, so each write of `user` appends the new name once the
  // effect runs again.
  use_effect([w] { w->saved_users.push_back(w->user.get()); });
  // `Page` is mounted only while `show_page` is true. Switching it off and on again therefore
  // creates a new `Page` with its own state and a first run that is still pending.
  return fragment(nav({cls("bar")}, "nav", component(Tally), input({type("search"), cls("q")})),
                  p.w->show_page.get() ? component(Page, {p.w}) : text("no page"),
                  footer({cls("foot")}, "foot"));
}

TEST(Loads, ContentIsHiddenUntilTheFirstRunEndsThenShowsInOneStep) {
  World w;
  TestApp app(component(Frame, {&w}));
  EXPECT_FALSE(app.dom().exists(".bar"));
  EXPECT_FALSE(app.dom().exists(".foot"));
  // An empty string means the attribute is present with no value: the root is hidden while
  // `Page`'s first run is pending.
  EXPECT_EQ(app.dom().root().attr("hidden"), "");
  EXPECT_TRUE(w.effect_log.empty());  // no first showing yet
  EXPECT_TRUE(w.saved_users.empty());
  // Batches recorded so far are dropped, so the size checked below counts only what the release
  // produces.
  app.dom().clear_batches();

  w.server.release(0, "a");
  run_until_idle();
  // All of the content, including nav, data and footer, arrives in a single batch.
  ASSERT_EQ(app.dom().batches().size(), 1u);
  EXPECT_FALSE(app.dom().root().attr("hidden"));
  EXPECT_EQ(app.dom().text(".bar"), "nav0");
  EXPECT_EQ(app.dom().text(".data"), "q1=a");
  EXPECT_EQ(app.dom().text(".foot"), "foot");
  EXPECT_EQ(w.effect_log, std::vector<std::string>{"clicks=0"});
}

TEST(Loads, AWriteReRunsTheLoadKeepingThePreviousValueAndAbandoningTheRunInFlight) {
  World w;
  TestApp app(component(Frame, {&w}));
  w.server.release(0, "a");
  run_until_idle();

  w.query.set(1);  // equal value: runs again all the same
  run_until_idle();
  // A second slot was taken, so the loader ran again even though it was given an equal value.
  ASSERT_EQ(w.server.started(), 2u);
  EXPECT_EQ(app.dom().text(".data"), "q1=a");  // no suspension, previous value shown
  EXPECT_TRUE(app.dom().exists(".bar"));

  w.query.set(2);
  run_until_idle();
  ASSERT_EQ(w.server.started(), 3u);
  // Destroying the pending run's awaiter sets the slot's `destroyed` flag.
  EXPECT_TRUE(w.server.abandoned(1));
  // The slot's waiter was cleared when the run was dropped, so `release` stores the value but
  // resumes nothing.
  w.server.release(1, "late");  // the abandoned run never delivers
  run_until_idle();
  EXPECT_EQ(app.dom().text(".data"), "q1=a");

  w.server.release(2, "b");
  run_until_idle();
  EXPECT_EQ(app.dom().text(".data"), "q2=b");
}

TEST(Loads, SuspendedComponentsKeepTheirStateWhileTheContentIsAway) {
  World w;
  TestApp app(component(Frame, {&w}));
  w.server.release(0, "a");
  run_until_idle();
  app.dom().click(".more");
  // Increments `Tally`, which makes the nav text "nav1".
  app.dom().click(".tally");
  run_until_idle();
  EXPECT_EQ(app.dom().text(".more"), "1");

  app.dom().input(".q", "vase");  // text only the page holds
  // The node id is kept so the check below can confirm the nav survived as the same node.
  const auto bar = app.dom().get(".bar").id();

  // A new page whose first run is pending takes the whole content out of sight.
  w.show_page.set(false);
  run_until_idle();
  w.show_page.set(true);
  run_until_idle();
  EXPECT_FALSE(app.dom().exists(".bar"));
  EXPECT_FALSE(app.dom().exists(".page"));
  app.dom().clear_batches();
  // Slot 1 belongs to the new `Page`'s first run. Slot 0 was taken by the page that was dropped.
  w.server.release(1, "c");
  run_until_idle();
  EXPECT_EQ(app.dom().text(".bar"), "nav1");  // the frame kept its state while away
  EXPECT_EQ(app.dom().text(".more"), "0");    // a new page: new state
  EXPECT_EQ(app.dom().text(".data"), "q1=c");
  // Nothing was rebuilt: the same nodes, the typed text still in the field.
  EXPECT_EQ(app.dom().get(".bar").id(), bar);
  EXPECT_EQ(app.dom().get(".q").value(), "vase");
  // The frame and the new page reappear together in one batch.
  ASSERT_EQ(app.dom().batches().size(), 1u);
}

TEST(Effects, RunWhileTheContentIsHiddenOnceTheWindowHasShown) {
  World w;
  TestApp app(component(Frame, {&w}));
  w.server.release(0, "a");
  run_until_idle();
  EXPECT_EQ(w.saved_users, std::vector<std::string>{"nobody"});

  // Signed in, then off to a page that is still loading: the effect does not wait for it.
  w.user.set("robin");
  // This write and the `user` write above are handled in the same pass.
  w.show_page.set(false);
  run_until_idle();
  w.show_page.set(true);
  run_until_idle();
  // The content is still hidden, yet the effect on `user` has already run.
  ASSERT_FALSE(app.runtime().content_shown());
  EXPECT_EQ(w.saved_users, (std::vector<std::string>{"nobody", "robin"}));
}

// Each copy of a capture registers its address while it lives, so a run can check that the
// closure it reads from is still there without reading freed memory.
struct Tracked {
  // A function-local static, so the set exists before the first `Tracked` is constructed,
  // including `Tracked` objects created during static initialisation.
  static std::set<const Tracked*>& alive() {
    static std::set<const Tracked*> set;
    return set;
  }
  Tracked() { alive().insert(this); }
  // A copy registers its own address and not the source's, so each copy of a closure is tracked
  // separately.
  Tracked(const Tracked&) { alive().insert(this); }
  // Assignment keeps the object's address, so the set does not need to change.
  Tracked& operator=(const Tracked&) = default;
  ~Tracked() { alive().erase(this); }
  bool live() const { return alive().count(this) != 0; }
};

struct LambdaProps {
  World* w;
  std::vector<bool>* closure_alive;
  bool operator==(const LambdaProps&) const = default;
};

Element LambdaLoader(const LambdaProps& props) {
  World* w = props.w;
  auto* closure_alive = props.closure_alive;
  auto ticks = use_signal(0);
  // A coroutine lambda that reads its captures after its first co_await.
  auto data = use_resource([w, closure_alive, prefix = std::string("listing-"),
                            tracked = Tracked()]() -> Task<std::string> {
    // Read while the loader is being called, before the first suspension.
    const int q = w->query.get();
    std::string body = co_await w->server.next();
    // One entry is appended per run that resumes, recording whether this run's `tracked` is still
    // registered.
    closure_alive->push_back(tracked.live());
    co_return prefix + std::to_string(q) + ":" + body;
  });
  return div(button({cls("tick"), on_click([ticks] { ticks.set(ticks.peek() + 1); })}, std::to_string(ticks.get())),
             span({cls("data")}, data.get().value_or("none")));
}

TEST(Loads, ACoroutineLambdaLoaderOwnsItsCapturesForTheWholeRun) {
  World w;
  std::vector<bool> closure_alive;
  TestApp app(component(LambdaLoader, {&w, &closure_alive}));
  w.server.release(0, "a");  // the first run: its render replaced the loader right after it started
  run_until_idle();
  EXPECT_EQ(app.dom().text(".data"), "listing-1:a");

  w.query.set(2);
  run_until_idle();
  // The click causes a new render while run 1 is suspended, so the capture check also covers that
  // render.
  app.dom().click(".tick");  // renders again while the second run waits
  run_until_idle();
  w.server.release(1, "b");
  run_until_idle();
  EXPECT_EQ(app.dom().text(".data"), "listing-2:b");
  // Both the first run and the second run found their captures alive.
  EXPECT_EQ(closure_alive, (std::vector<bool>{true, true}));
}

TEST(Loads, DroppingTheComponentCancelsItsLoad) {
  World w;
  TestApp app(component(Frame, {&w}));
  w.server.release(0, "a");
  run_until_idle();
  w.query.set(5);
  run_until_idle();
  // `waiting` is true while slot 1 still holds the suspended run's handle.
  ASSERT_TRUE(w.server.waiting(1));
  w.show_page.set(false);
  run_until_idle();
  EXPECT_TRUE(w.server.abandoned(1));
  // Only `Page` was dropped. `Frame` and its nav are untouched, and the never-clicked `Tally`
  // still shows 0.
  EXPECT_EQ(app.dom().text(".bar"), "nav0");
}

// ---- effects ----

TEST(Effects, RunAfterARenderPassThatFollowsAWriteOnceForSeveralWrites) {
  World w;
  TestApp app(component(Frame, {&w}));
  w.server.release(0, "a");
  run_until_idle();
  app.dom().click(".more");
  app.dom().click(".more");
  app.dom().click(".more");
  // The three clicks are handled in one pass, so the effect sees only the final count of 3.
  run_until_idle();
  EXPECT_EQ(w.effect_log, (std::vector<std::string>{"clicks=0", "clicks=3"}));
  w.query.set(2);  // a signal the effect did not read
  run_until_idle();
  // The write reruns the load but not the effect, so the log stays at two entries.
  EXPECT_EQ(w.effect_log.size(), 2u);
}

struct EffectProbe {
  Signal<int> value{0};
  std::vector<std::string> log;
};
struct EffectProps {
  EffectProbe* e;
  bool operator==(const EffectProps&) const = default;
};

// The effect reads `value` with `peek()`, so it does not depend on `value`. The `== 0` guard also
// stops it from writing a second time.
Element WritesInEffect(const EffectProps& p) {
  EffectProbe* e = p.e;
  e->log.push_back("render " + std::to_string(e->value.get()));
  use_effect([e] {
    e->log.push_back("effect");
    // This write causes the render that logs "render 1".
    if (e->value.peek() == 0) e->value.set(1);
  });
  return nothing();
}

struct ThemeProps {
  Signal<std::string> theme;
  bool operator==(const ThemeProps&) const = default;
};

Element ThemeApplier(const ThemeProps& props) {
  // The document handle is captured by the effect and used to set an attribute on the root
  // element.
  auto document = use_document();
  // The effect reads `theme` with `get()`, so setting the theme reapplies the attribute.
  use_effect([document, theme = props.theme] { document.set_root_attribute("data-theme", theme.get()); });
  return nothing();
}

TEST(Effects, ReachTheDocumentElementThroughUseDocument) {
  ThemeProps props{Signal<std::string>("light")};
  TestApp app(component(ThemeApplier, props));
  // The attribute is already set once `TestApp` has been constructed, before `run_until_idle`.
  EXPECT_EQ(app.dom().root_attribute("data-theme"), "light");
  props.theme.set("dark");
  run_until_idle();
  EXPECT_EQ(app.dom().root_attribute("data-theme"), "dark");
}

TEST(Effects, NeverRunDuringARenderAndMayWriteSignals) {
  EffectProbe e;
  TestApp app(component(WritesInEffect, {&e}));
  // Render, effect, and the rerender caused by the effect's write all complete while `TestApp` is
  // being constructed.
  EXPECT_EQ(e.log, (std::vector<std::string>{"render 0", "effect", "render 1"}));
}

// ---- tasks ----

struct TaskWorld {
  ManualSource<int> source;
  Signal<bool> shown{true};
};
struct TaskProps {
  TaskWorld* t;
  bool operator==(const TaskProps&) const = default;
};

// `total` is read with `peek()` at resumption, so the added value is based on the total current at
// that moment.
Task<void> add_later(TaskWorld* t, Signal<int> total) {
  int n = co_await t->source.next();
  total.set(total.peek() + n);
}

// Each call takes one slot, so releasing it with 2 yields 42.
Task<int> forty_two(TaskWorld* t) { co_return 40 + co_await t->source.next(); }

Element Adder(const TaskProps& p) {
  TaskWorld* t = p.t;
  auto total = use_signal(0);
  // `answer` stays empty until the future resolves, and the component shows "…" meanwhile instead
  // of suspending.
  auto answer = use_future([t] { return forty_two(t); });
  auto a = answer.get();
  // Each click spawns a task that takes the next slot. Slot 0 belongs to `forty_two`, and slots 1
  // and 2 belong to the two clicks.
  return div(button({cls("add"), on_click([t, total] { spawn(add_later(t, total)); })}, "add"),
             span({cls("total")}, std::to_string(total.get())),
             span({cls("answer")}, a ? std::to_string(*a) : std::string("…")));
}

Element TaskHost(const TaskProps& p) {
  return p.t->shown.get() ? component(Adder, {p.t}) : text("gone");
}

TEST(Tasks, UseFutureDoesNotSuspendAndSpawnedTasksBelongToTheirComponent) {
  TaskWorld t;
  TestApp app(component(TaskHost, {&t}));
  EXPECT_EQ(app.dom().text(".answer"), "…");  // shown at once: no suspension
  t.source.release(0, 2);
  run_until_idle();
  EXPECT_EQ(app.dom().text(".answer"), "42");

  app.dom().click(".add");
  run_until_idle();
  // 0 + 5 = 5.
  t.source.release(1, 5);
  run_until_idle();
  EXPECT_EQ(app.dom().text(".total"), "5");

  app.dom().click(".add");
  run_until_idle();
  // The second spawned task is suspended in slot 2.
  ASSERT_TRUE(t.source.waiting(2));
  t.shown.set(false);  // the component goes: its task is destroyed, applies nothing
  run_until_idle();
  EXPECT_TRUE(t.source.abandoned(2));
  // Only the host's text is left in the document.
  EXPECT_EQ(app.dom().html(), "gone");
}

}  // namespace
