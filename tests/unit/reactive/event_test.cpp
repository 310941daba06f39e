// Page events: dispatch, bubbling, preventing the default, event data, page messages, and
// error boundaries.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/page_event.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"

using namespace platform::reactive;
using platform::async::run_until_idle;
using platform::testing::TestApp;

namespace {

struct Log {
  std::vector<std::string> lines;
  bool operator==(const Log&) const { return true; }
};
struct LogProps {
  Log* log;
  bool operator==(const LogProps&) const = default;
};

Element Clickable(const LogProps& props) {
  Log* log = props.log;
  // note(s) makes a handler that logs s. Each handler is bound to a fixed string.
  auto note = [log](std::string s) { return [log, s](Event&) { log->lines.push_back(s); }; };
  // Receives the href of each link that is actually followed. Its "link ..." entry is always
  // logged after the click has bubbled.
  use_link_handler([log](const std::string& href) { log->lines.push_back("link " + href); });
  return div({cls("outer"), on_click(note("outer"))},
             a({href("/next"), on_click(note("anchor"))},
               span({cls("inside"), on_click(note("span"))}, "go")),
             a({href("/stay"), cls("guarded"), on_click([log](Event& e) {
                  log->lines.push_back("guard");
                  e.prevent_default();
                })},
               "stay"),
             a({cls("bare")}, "no target"),
             button({cls("stop"), on_click([log](Event& e) {
                       log->lines.push_back("stop");
                       e.stop_propagation();
                     })},
                    "stop"),
             input({type("text"), cls("field"), on_input([log](Event& e) { log->lines.push_back("typed " + e.value()); })}),
             input({type("checkbox"), cls("box"),
                    on_change([log](Event& e) { log->lines.push_back(e.checked() ? "on" : "off"); })}),
             form({on_submit([log](Event& e) {
                     e.prevent_default();
                     log->lines.push_back("submit");
                   })},
                  button({cls("send")}, "send")));
}

TEST(Events, BubbleFromTheTargetAndFollowLinksUnlessPrevented) {
  Log log;
  TestApp app(component(Clickable, {&log}));
  auto& dom = app.dom();
  struct Case {
    const char* selector;
    std::vector<std::string> lines;
  };
  // .inside bubbles from span to anchor to outer, then the link is followed. .guarded prevents the
  // default, so no link is followed. .bare has no href, so nothing is followed. .stop ends
  // bubbling before outer. .send bubbles its click to outer before the form's submit runs.
  const std::vector<Case> cases = {
      {".inside", {"span", "anchor", "outer", "link /next"}},
      {".guarded", {"guard", "outer"}},
      {".bare", {"outer"}},
      {".stop", {"stop"}},
      {".send", {"outer", "submit"}},
  };
  for (const auto& c : cases) {
    log.lines.clear();
    dom.click(c.selector);
    EXPECT_EQ(log.lines, c.lines) << c.selector;
  }
}

TEST(Events, CarryAnInputsValueAndACheckboxsState) {
  Log log;
  TestApp app(component(Clickable, {&log}));
  auto& dom = app.dom();
  // An input event reaches only the field's handler, with the typed text, and does not bubble into
  // a logged click.
  dom.input(".field", "vase");
  dom.click(".box");
  // Clicking the box logs the bubbled "outer" and then "on". set_checked fires only the change,
  // which logs "off".
  dom.set_checked(".box", false);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"typed vase", "outer", "on", "off"}));
}

TEST(Events, PageMessagesAreParsedAndMalformedOnesRefused) {
  Log log;
  TestApp app(component(Clickable, {&log}));
  const auto target = app.dom().get(".field").id();
  // A well-formed event message targets the text field by its node id and runs its input handler
  // with value "x".
  EXPECT_TRUE(app.runtime().deliver_message(
      R"({"kind":"event","type":"input","target":)" + std::to_string(target) +
      R"(,"value":"x","checked":null,"key":null})"));
  EXPECT_EQ(log.lines, std::vector<std::string>{"typed x"});
  // The refused messages include empty text, non-objects, an unknown kind, a missing or negative
  // target, a value that is not a string and a holds that is negative or not a number.
  for (const char* bad : {"", "[]", "{}", R"({"kind":"evil"})", R"({"kind":"event","type":"click"})",
                          R"({"kind":"event","type":"click","target":-1})",
                          R"({"kind":"event","type":"click","target":1,"value":3})",
                          R"({"kind":"ready","holds":-1})", R"({"kind":"ready","holds":"2"})"}) {
    EXPECT_FALSE(app.runtime().deliver_message(bad)) << bad;
  }
  // "ready" names how many inline calls the page applied (none when absent).
  for (const auto& [text, holds] : {std::pair{R"({"kind":"ready"})", 0}, std::pair{R"({"kind":"ready","holds":7})", 7}}) {
    const auto message = parse_page_message(text);
    ASSERT_TRUE(message && std::holds_alternative<PageReady>(*message)) << text;
    EXPECT_EQ(std::get<PageReady>(*message).holds, static_cast<std::size_t>(holds));
  }
  // An event for a node that is gone is dropped.
  EXPECT_TRUE(app.runtime().deliver_message(R"({"kind":"event","type":"click","target":999999})"));
}

TEST(Events, AFailedOrShownPageIsReportedAndLeftToTheWindow) {
  for (const auto& [text, error] : {std::pair{R"({"kind":"failed","error":"RangeError: deep"})", "RangeError: deep"},
                                    std::pair{R"({"kind":"failed"})", ""}, std::pair{R"({"kind":"failed","error":7})", ""}}) {
    // A missing error, or one that is not a string, gives an empty error text.
    const auto message = parse_page_message(text);
    ASSERT_TRUE(message && std::holds_alternative<PageFailed>(*message)) << text;
    EXPECT_EQ(std::get<PageFailed>(*message).error, error);
  }
  const auto shown = parse_page_message(R"({"kind":"shown","page":7})");
  ASSERT_TRUE(shown && std::holds_alternative<PageShown>(*shown));
  EXPECT_EQ(std::get<PageShown>(*shown).page, 7u);
  // Without the number of the load it answers for, it could clear a later page's count.
  for (const char* text : {R"({"kind":"shown"})", R"({"kind":"shown","page":"7"})", R"({"kind":"shown","page":-1})"}) {
    EXPECT_FALSE(parse_page_message(text)) << text;
  }
  Log log;
  TestApp app(component(Clickable, {&log}));
  const std::string before = app.dom().html();
  // A failed message is accepted, but it changes nothing on the page and runs no handler.
  EXPECT_TRUE(app.runtime().deliver_message(R"({"kind":"failed","error":"x"})"));
  EXPECT_EQ(app.dom().html(), before);
  EXPECT_TRUE(log.lines.empty());
}

// ---- error boundaries ----

struct BoomProps {
  Signal<bool> fail;
  bool operator==(const BoomProps&) const = default;
};

Element Boom(const BoomProps& props) {
  // The title is set before the possible throw, so it is recorded even on a render that will fail.
  platform::head::title("Boom page");
  if (props.fail.get()) throw std::runtime_error("kaput");
  return p({cls("fine")}, "fine");
}

Element Guarded(const BoomProps& props) {
  // State outside the boundary, used to check that a failure inside leaves it alone.
  auto kept = use_signal(0);
  return div(
      button({cls("kept"), on_click([kept] { kept.set(kept.peek() + 1); })}, std::to_string(kept.get())),
      error_boundary(component(Boom, props), [](const BoundaryError& e) {
        return div({cls("card")}, span({cls("msg")}, e.message()),
                   a({href("/"), cls("retry"), on_click([e] { e.clear(); })}, "Try Again"));
      }));
}

TEST(ErrorBoundary, AThrowingRenderShowsTheFallbackUntilClearedAndTheRestStays) {
  BoomProps props{Signal<bool>(false)};
  TestApp app(component(Guarded, props));
  auto& dom = app.dom();
  dom.click(".kept");
  run_until_idle();
  EXPECT_EQ(dom.title(), "Boom page");

  props.fail.set(true);
  run_until_idle();
  EXPECT_FALSE(dom.exists(".fine"));
  EXPECT_EQ(dom.text(".msg"), "kaput");
  EXPECT_EQ(dom.text(".kept"), "1");  // outside the boundary nothing changed

  // fail must be false before the retry. Otherwise the new render would throw again and bring the
  // fallback back.
  props.fail.set(false);
  dom.click(".retry");
  run_until_idle();
  EXPECT_EQ(dom.text(".fine"), "fine");
  EXPECT_FALSE(dom.exists(".card"));
}

struct ReportProps {
  bool operator==(const ReportProps&) const = default;
};

Element Reporter(const ReportProps&) {
  report_error("Failed to parse route x");
  return p({cls("still")}, "rendered");
}

TEST(ErrorBoundary, ReportErrorReachesTheNearestBoundaryWithoutAbandoningTheRender) {
  // The boundary wraps the root directly. The reported message must reach it while Reporter still
  // returns its paragraph.
  TestApp app(error_boundary(component(Reporter, {}), [](const BoundaryError& e) {
    return div({cls("card")}, e.message());
  }));
  EXPECT_EQ(app.dom().text(".card"), "Failed to parse route x");
}

}  // namespace
