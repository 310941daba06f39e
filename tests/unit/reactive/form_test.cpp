// Forms on TestDom as on the page: controlled fields that the program rewrites or refuses,
// typing faster than the page applies batches, selects, checkboxes, disabled controls and the
// page's own checks before a submit.

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"

using namespace platform::reactive;
using platform::async::run_until_idle;
using platform::testing::TestApp;

namespace {

// State shared by Form and the tests. agree_allowed is a plain bool, so changing it triggers no
// render.
struct FormWorld {
  Signal<std::string> digits{""};
  Signal<std::string> colour{"green"};
  Signal<std::vector<std::string>> colours{{"red", "green", "blue"}};
  Signal<bool> agree{false};
  bool agree_allowed = true;
  Signal<bool> busy{false};
  std::vector<std::string> log;
};
struct FormProps {
  FormWorld* w;
  bool operator==(const FormProps&) const = default;
};

Element Form(const FormProps& props) {
  FormWorld* w = props.w;
  std::vector<Element> options;
  // Options are keyed by their colour, so rebuilding the list keeps and moves the ones that stay.
  for (const auto& c : w->colours.get()) options.push_back(option({value(c), key(c)}, c));
  // The handler prevents the default, logs the digits as they are, and then empties them.
  return form({on_submit([w](Event& e) {
                 e.prevent_default();
                 w->log.push_back("submit " + w->digits.peek());
                 w->digits.set("");
               })},
              // Only digits are kept: the field must show what the program keeps.
              input({type("text"), cls("digits"), value(w->digits.get()), on_input([w](Event& e) {
                       std::string kept;
                       for (char c : e.value()) {
                         if (std::isdigit(static_cast<unsigned char>(c))) kept += c;
                       }
                       w->digits.set(kept);
                     })}),
              select({cls("colour"), value(w->colour.get()),
                      on_change([w](Event& e) { w->colour.set(e.value()); })},
                     std::move(options)),
              input({type("checkbox"), cls("agree"), checked(w->agree.get()), on_change([w](Event& e) {
                       w->log.push_back("agree " + e.value());
                       if (w->agree_allowed) w->agree.set(e.value() == "true");
                     })}),
              input({type("email"), cls("email"), required(true)}),
              button({type("submit"), cls("send"), disabled(w->busy.get())}, "send"));
}

TEST(Selects, ShowTheirValueFromTheFirstRenderAndAfterTheirOptionsAreRebuilt) {
  FormWorld w;
  TestApp app(component(Form, {&w}));
  auto& dom = app.dom();
  EXPECT_EQ(dom.get(".colour").value(), "green");

  // The selected "green" must survive its option being moved.
  w.colours.set({"blue", "green", "violet"});  // "red" goes, the rest is re-ordered and added to
  run_until_idle();
  EXPECT_EQ(dom.get(".colour").value(), "green");

  w.colour.set("violet");
  run_until_idle();
  EXPECT_EQ(dom.get(".colour").value(), "violet");

  dom.change(".colour", "blue");
  run_until_idle();
  EXPECT_EQ(w.colour.peek(), "blue");
  EXPECT_EQ(dom.get(".colour").value(), "blue");
  // After the rebuild there is no "red" option, so TestDom throws rather than picking it.
  EXPECT_THROW(dom.change(".colour", "red"), std::logic_error);  // no such option to pick
}

TEST(Checkboxes, SendTrueOrFalseAndShowWhatTheProgramKeeps) {
  FormWorld w;
  TestApp app(component(Form, {&w}));
  auto& dom = app.dom();
  dom.click(".agree");
  run_until_idle();
  dom.click(".agree");
  run_until_idle();
  EXPECT_EQ(w.log, (std::vector<std::string>{"agree true", "agree false"}));

  w.agree_allowed = false;  // refused: the box is unchecked again
  dom.click(".agree");
  run_until_idle();
  // The handler leaves agree false, and the runtime must still uncheck the box the click had
  // checked, although the declared value never changed.
  EXPECT_FALSE(dom.get(".agree").checked());
  EXPECT_FALSE(w.agree.peek());
}

TEST(ControlledFields, ShowWhatTheProgramKeepsOrSets) {
  FormWorld w;
  TestApp app(component(Form, {&w}));
  auto& dom = app.dom();
  dom.input(".digits", "12a");
  run_until_idle();
  EXPECT_EQ(dom.get(".digits").value(), "12");
  dom.input(".digits", "12b");  // the program keeps "12": an unchanged declaration all the same
  run_until_idle();
  EXPECT_EQ(dom.get(".digits").value(), "12");

  w.digits.set("907");
  run_until_idle();
  EXPECT_EQ(dom.get(".digits").value(), "907");
}

TEST(ControlledFields, AnEchoOfOlderTextNeverOverwritesWhatWasTypedSince) {
  FormWorld w;
  TestApp app(component(Form, {&w}));
  auto& dom = app.dom();
  // Each of the four keystrokes below leaves a held batch declaring the digits kept so far: "4",
  // "42", "424", "4242".
  dom.hold_batches();  // the page applies batches at its next frame; typing goes on meanwhile
  std::string typed;
  for (char c : std::string("4242")) {
    typed += c;
    dom.input(".digits", typed);
    run_until_idle();
  }
  // Releasing only the oldest batch, which declares "4", must leave the newer text typed in the
  // field in place.
  dom.release_batches(1);
  EXPECT_EQ(dom.get(".digits").value(), "4242");
  dom.release_batches();
  EXPECT_EQ(dom.get(".digits").value(), "4242");
  EXPECT_EQ(w.digits.peek(), "4242");

  // A rewrite still reaches the field once the program has seen the latest text.
  dom.hold_batches();
  // "4242x" is cut back to "4242". Since the program has already seen the latest text, the rewrite
  // reaches the field.
  dom.input(".digits", "4242x");
  run_until_idle();
  dom.release_batches();
  EXPECT_EQ(dom.get(".digits").value(), "4242");
}

TEST(Forms, ASubmitNeedsEveryRequiredFieldFilledAndReadable) {
  FormWorld w;
  TestApp app(component(Form, {&w}));
  auto& dom = app.dom();
  dom.input(".digits", "7");
  struct Case {
    const char* email;
    bool submits;
  };
  // Empty text fails the required check, "not an address" fails the email check, "a@b" passes, and
  // padded text passes once trimmed.
  for (const Case& c : {Case{"", false}, Case{"not an address", false}, Case{"a@b", true},
                        Case{"  mira@quilora.test ", true}}) {
    w.log.clear();
    dom.input(".email", c.email);
    EXPECT_EQ(dom.form_valid(".send"), c.submits) << c.email;
    dom.click(".send");
    run_until_idle();
    EXPECT_EQ(w.log.size(), c.submits ? 1u : 0u) << c.email;
    dom.submit("form");  // Enter in a field: the same checks
    run_until_idle();
    // A valid case logs once for the click and once for the submit, so two lines in total; an
    // invalid one logs none.
    EXPECT_EQ(w.log.size(), c.submits ? 2u : 0u) << c.email;
  }
  EXPECT_EQ(dom.get(".email").value(), "mira@quilora.test");  // an email field trims
}

TEST(Forms, ADisabledControlTakesNoClickAndNoTyping) {
  FormWorld w;
  TestApp app(component(Form, {&w}));
  auto& dom = app.dom();
  dom.input(".email", "a@b");
  // busy disables the send button, so the click below must not submit even though the email is
  // valid.
  w.busy.set(true);
  run_until_idle();
  EXPECT_TRUE(dom.disabled(".send"));
  dom.click(".send");
  run_until_idle();
  EXPECT_TRUE(w.log.empty());

  w.busy.set(false);
  run_until_idle();
  dom.click(".send");
  run_until_idle();
  EXPECT_EQ(w.log.size(), 1u);
}

Element DisabledField() { return input({type("text"), cls("off"), disabled(true)}); }

TEST(Forms, TypingIntoADisabledFieldIsATestError) {
  TestApp app(component(DisabledField));
  // TestDom treats typing into a disabled field as a test error and throws.
  EXPECT_THROW(app.dom().input(".off", "x"), std::logic_error);
}

}  // namespace
