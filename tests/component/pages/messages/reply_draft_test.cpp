// What a reply's input holds once its sends are answered: exactly the sent text leaves it, and
// nothing the user typed or changed while the send was on its way.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frontend/src/pages/messages/reply_draft.hpp"

using quilora::pages::messages::ReplyDraft;

namespace {

// One thing the user or the marketplace does. Sends are numbered from 1 in the order of Send.
struct Step {
  // Each step has a kind. `value` is used only by Edit, and `send` only by Success and Failure.
  enum class Kind { Edit, Send, Success, Failure } kind;
  std::string value;  // Edit: the input's whole value afterwards
  // This is the 1-based number of the Send that the answer belongs to.
  std::size_t send = 0;
};
Step typed(std::string value) { return {Step::Kind::Edit, std::move(value)}; }
const Step kSend{Step::Kind::Send, {}};
Step succeeds(std::size_t send) { return {Step::Kind::Success, {}, send}; }
Step fails(std::size_t send) { return {Step::Kind::Failure, {}, send}; }

// The steps are replayed on a fresh ReplyDraft. The SendId returned by each send() is kept in
// order, so succeeds(n) answers the nth Send through sends.at(n - 1). A number beyond the sends
// made so far, or 0, makes at() throw. The function returns whatever text the draft holds at the
// end.
std::string left_after(const std::vector<Step>& steps) {
  ReplyDraft draft;
  std::vector<ReplyDraft::SendId> sends;
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Kind::Edit: draft.edit(step.value); break;
      case Step::Kind::Send: sends.push_back(draft.send()); break;
      case Step::Kind::Success: draft.succeeded(sends.at(step.send - 1)); break;
      case Step::Kind::Failure: draft.failed(sends.at(step.send - 1)); break;
    }
  }
  return draft.text();
}

TEST(ReplyDraft, ASuccessTakesOutExactlyTheSentText) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string left;
  };
  // The expected results show that a success removes the sent text only where it still stands
  // untouched. For example, "Hello" is sent and the input becomes "Oh, Hello!", so "Oh, !" is
  // left. The tracking follows edits, not matching text. "helo" corrected to "hello" stays whole,
  // and so does "Hello" cut to "Hell" and retyped. The "été" case shows the match works on whole
  // characters, not on bytes.
  const Case cases[] = {
      {"untouched", {typed("Hello"), kSend, succeeds(1)}, ""},
      {"typed on after it", {typed("Hello"), kSend, typed("Hello there"), succeeds(1)}, " there"},
      {"typed after it, then deleted again",
       {typed("Hello"), kSend, typed("Hello!"), typed("Hello"), succeeds(1)}, ""},
      {"typed in front of it", {typed("Hello"), kSend, typed("Oh, Hello"), succeeds(1)}, "Oh, "},
      {"typed on both sides",
       {typed("Hello"), kSend, typed("Oh, Hello"), typed("Oh, Hello!"), succeeds(1)}, "Oh, !"},
      {"cleared, then a new text that starts the same",
       {typed("ok"), kSend, typed(""), typed("o"), typed("okay, see you"), succeeds(1)},
       "okay, see you"},
      {"corrected", {typed("helo"), kSend, typed("hello"), succeeds(1)}, "hello"},
      {"a letter deleted and typed again",
       {typed("Hello"), kSend, typed("Hell"), typed("Hello"), succeeds(1)}, "Hello"},
      {"the text after it changed",
       {typed("Hello"), kSend, typed("Hello there"), typed("Hello where"), succeeds(1)}, " where"},
      {"a character typed in front whose first byte it shares",
       {typed("été"), kSend, typed("à été"), succeeds(1)}, "à "},
      {"failed", {typed("Hello"), kSend, typed("Hello there"), fails(1)}, "Hello there"},

      // "hi" on its way, " there" typed on, Send again: "hi there" goes out too.
      {"sent again with more, first answer",
       {typed("hi"), kSend, typed("hi there"), kSend, succeeds(1)}, " there"},
      {"sent again with more, both answers",
       {typed("hi"), kSend, typed("hi there"), kSend, succeeds(1), succeeds(2)}, ""},
      {"sent again with more, answers the other way round",
       {typed("hi"), kSend, typed("hi there"), kSend, succeeds(2), succeeds(1)}, ""},
      {"sent again with more, the second fails",
       {typed("hi"), kSend, typed("hi there"), kSend, succeeds(1), fails(2)}, " there"},
      {"sent again with more, the first fails",
       {typed("hi"), kSend, typed("hi there"), kSend, fails(1), succeeds(2)}, ""},
      {"sent again with more, then the second's own text changed",
       {typed("hi"), kSend, typed("hi there"), kSend, typed("hi where"), succeeds(1), succeeds(2)},
       " where"},
      {"the same text sent twice", {typed("Twice"), kSend, kSend, succeeds(1), succeeds(2)}, ""},
      {"the same text sent twice, the first fails",
       {typed("Twice"), kSend, kSend, fails(1), succeeds(2)}, ""},
  };
  // Each case prints its description when it fails, so a broken case can be found in the list.
  for (const Case& c : cases) {
    EXPECT_EQ(left_after(c.steps), c.left) << c.what;
  }
}

}  // namespace
