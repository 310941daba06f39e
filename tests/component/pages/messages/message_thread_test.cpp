// The message thread: bubbles, the reply rule, replies while another conversation loads, and a
// conversation the server does not know.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "tests/component/pages/messages/messages_fixture.hpp"

using namespace std::chrono_literals;
using quilora::mock::AnswerGate;

namespace messages_test {
namespace {

// The reply box and its Send button inside the thread's input row.
constexpr const char* kReply = "form.message-input-row input";
constexpr const char* kSendButton = "form.message-input-row button";

// A conversation summary row; the other user is always "usr-003".
std::string row(const std::string& id, const std::string& subject) {
  return R"({"id":")" + id + R"(","other_user_id":"usr-003","subject":")" + subject +
         R"(","last_message_at":"t","last_message":"m","unread_count":0})";
}

// A conversation detail. The default listing argument writes a null listing_id with its trailing
// comma; passing "" leaves the key out entirely. The messages argument is spliced as-is into the
// array.
std::string detail(const std::string& id, const std::string& subject, const std::string& messages,
                   const std::string& listing = R"("listing_id":null,)") {
  return R"({"id":")" + id + R"(","other_user_id":"usr-003","subject":")" + subject + R"(",)" +
         listing + R"("last_message_at":"2024-04-18T11:42:00Z","messages":[)" + messages + "]}";
}

// A message with is_read true; created_at is already display text, so the bubble shows it exactly
// as received.
std::string message(const std::string& id, const std::string& sender, const std::string& body) {
  return R"({"id":")" + id + R"(","sender_id":")" + sender + R"(","body":")" + body +
         R"(","is_read":true,"created_at":"18 Apr, 11:42"})";
}

class ThreadTest : public MessagesTest {
 protected:
  // c-1 has three messages. Only m1's sender "usr-002" makes an own bubble; "usr-0022" is shown as
  // theirs, so the sender must match exactly, not by prefix.
  void SetUp() override {
    server().on("GET", kConversations,
                CannedResponse::json(200, "[" + row("c-1", "Blue vase") + "," + row("c-2", "Scarf") + "]"));
    server().on("GET", conversation_path("c-1"),
                CannedResponse::json(200, detail("c-1", "Blue vase",
                                                 message("m1", "usr-002", "How tall is it?") + "," +
                                                     message("m2", "usr-0022", "32 cm") + "," +
                                                     message("m3", "usr-003", "Shall I box it?"))));
    server().on("GET", conversation_path("c-2"),
                CannedResponse::json(200, detail("c-2", "Scarf", message("m4", "usr-006", "Green?"))));
  }
  void select(const std::string& subject) {
    // Conversations are picked by their aria-label, which carries the subject.
    dom().click(".conv-item[aria-label=\"Conversation: " + subject + "\"]");
  }
  std::vector<RecordedRequest> sends() {
    std::vector<RecordedRequest> out;
    for (auto& request : message_requests()) {
      if (request.path() == kSend) out.push_back(std::move(request));
    }
    return out;
  }
  // Reads the class of each direct child div of the message list, in order.
  std::vector<std::string> bubble_classes() {
    std::vector<std::string> out;
    for (const auto& bubble : dom().query_all(".thread-messages > div")) out.push_back(*bubble.attr("class"));
    return out;
  }
};

TEST_F(ThreadTest, OwnAndTheirBubblesWithTheTimeAsReceived) {
  open();
  select("Blue vase");
  app().settle();
  EXPECT_EQ(dom().get(".thread-header").html(), "<div class=\"thread-header\"><h3>Blue vase</h3></div>");
  EXPECT_EQ(bubble_classes(), (std::vector<std::string>{"msg-bubble msg-own", "msg-bubble msg-their",
                                                        "msg-bubble msg-their"}));
  // get returns the first bubble, m1.
  EXPECT_EQ(dom().get(".msg-bubble").html(),
            "<div class=\"msg-bubble msg-own\"><p>How tall is it?</p>"
            "<small class=\"msg-time\">18 Apr, 11:42</small></div>");
  EXPECT_EQ(dom().get("form.message-input-row").html(),
            "<form class=\"message-input-row\"><input class=\"input\" placeholder=\"Type a message...\" "
            "value=\"\" aria-label=\"Type a message\"></input>"
            "<button type=\"submit\" class=\"btn-primary-sm\">Send</button></form>");
  EXPECT_FALSE(dom().exists(".message-thread .toast-error"));
}

// Cases that read: a detail without a listing key, one with a listing id, and a six-element array.
// Cases that do not: a detail missing messages, a five-element array, and a message lacking
// is_read.
TEST_F(ThreadTest, AnswersThatReadAndAnswersThatDoNot) {
  struct Case {
    std::string answer;
    bool reads;
  };
  const Case cases[] = {
      {detail("c-1", "No listing key", "", ""), true},
      {detail("c-1", "Listing", "", R"("listing_id":"lst-002",)"), true},
      {R"(["c-1","usr-003","Array form",null,"t",[]])", true},
      {R"({"id":"c-1","other_user_id":"usr-003","subject":"No messages","last_message_at":"t"})", false},
      {R"(["c-1","usr-003","Short",null,"t"])", false},
      {detail("c-1", "Bad message", R"({"id":"m","sender_id":"s","body":"b","created_at":"t"})"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    server().on("GET", conversation_path("c-1"), CannedResponse::json(200, c.answer));
    // Each case starts a fresh app, so the list and the thread load again against that case's
    // answer.
    app_.reset();
    open();
    select("Blue vase");
    app().settle();
    // A detail that reads shows the header; one that does not shows the empty-state title, never
    // both.
    EXPECT_EQ(dom().exists(".thread-header"), c.reads);
    EXPECT_EQ(dom().exists(".message-thread .empty-title"), !c.reads);
    if (c.reads) {
      // Every case that reads has an empty messages array, so no bubbles are expected.
      EXPECT_EQ(dom().get(".thread-messages").children().size(), 0u);
    }
  }
}

TEST_F(ThreadTest, AnUnknownConversationIsNotFoundWithoutAnErrorOrAForm) {
  server().on("GET", conversation_path("c-1"),
              CannedResponse::json(404, R"({"error":"conversation not found"})"));
  open();
  select("Blue vase");
  app().settle();
  // A 404 shows the "not found" empty state with an empty description, and no header, form or
  // error toast.
  EXPECT_EQ(dom().get(".message-thread").html(),
            "<div class=\"message-thread\" role=\"log\" aria-label=\"Message thread\">"
            "<!----><div class=\"empty-state\"><div class=\"empty-icon\" aria-hidden=\"true\">💬</div>"
            "<h3 class=\"empty-title\">Conversation not found</h3><p class=\"empty-desc\"></p></div></div>");
  // The next conversation still loads into the same pane.
  select("Scarf");
  app().settle();
  EXPECT_EQ(dom().text(".thread-header h3"), "Scarf");
}

// The reply route answers 201, so any send that did go out would be recorded below.
TEST_F(ThreadTest, BlankRepliesSendNothingAndOthersGoAsTyped) {
  server().on("POST", kSend, CannedResponse::json(201, R"({"conversation_id":"c-1"})"));
  open();
  select("Blue vase");
  app().settle();
  // Empty text, spaces, a no-break space and a mix of tab, ideographic space, line separator and
  // space are all blank, so none of them is sent.
  for (const char* blank : {"", "   ", "\u00a0", "\t\u3000\u2028 "}) {
    dom().input(kReply, blank);
    dom().click(kSendButton);
    app().settle();
  }
  EXPECT_TRUE(sends().empty());

  // Text that is not blank goes out untrimmed.
  dom().input(kReply, " a word ");
  dom().click(kSendButton);
  app().settle();
  const auto sent = sends();
  ASSERT_EQ(sent.size(), 1u);
  // conversation_id comes from the open thread; the other optional fields are null.
  EXPECT_EQ(sent[0].body,
            R"({"body":" a word ","conversation_id":"c-1","listing_id":null,"receiver_id":null,"subject":null})");
  EXPECT_EQ(sent[0].header("authorization"), "Bearer tok-robin");
  // Cleared; the shown messages stay as loaded (no second load).
  EXPECT_EQ(dom().get(kReply).value(), "");
  EXPECT_EQ(dom().count(".msg-bubble"), 3u);
  // A success clears the box but adds no bubble and no reload.
  EXPECT_EQ(message_requests().size(), 3u);  // the list, the thread, the reply
}

TEST_F(ThreadTest, AFailedReplyKeepsTheTextAndALaterSuccessClearsTheError) {
  // A 422 answer makes the first send fail.
  server().on("POST", kSend, CannedResponse::json(422, R"({"error":"message body is too long"})"));
  open();
  select("Blue vase");
  app().settle();
  dom().input(kReply, "Please box it");
  dom().click(kSendButton);
  app().settle();
  // The error toast appears inside the thread pane, with the status line and the server's body.
  EXPECT_EQ(dom().text(".message-thread .toast-text"),
            "HTTP 422 Unprocessable Content: {\"error\":\"message body is too long\"}");
  EXPECT_EQ(dom().get(kReply).value(), "Please box it");

  server().on("POST", kSend, CannedResponse::json(201, R"({"conversation_id":"c-1"})"));
  // Resending the kept text succeeds, which clears both the toast and the box.
  dom().click(kSendButton);
  app().settle();
  EXPECT_FALSE(dom().exists(".toast-error"));
  EXPECT_EQ(dom().get(kReply).value(), "");
}

TEST_F(ThreadTest, TextTypedWhileAReplyIsOnItsWayIsKept) {
  // The 300 ms delay leaves time to type again before the answer arrives.
  server().on("POST", kSend, CannedResponse::json(201, R"({})").with_delay(300ms));
  open();
  select("Blue vase");
  app().settle();
  dom().input(kReply, "First");
  dom().click(kSendButton);
  // Typed while the first reply is in flight; the success must not wipe it.
  dom().input(kReply, "Second, still typing");
  app().settle();
  ASSERT_EQ(sends().size(), 1u);
  EXPECT_EQ(dom().get(kReply).value(), "Second, still typing");
}

// Table of what a successful send leaves in the box after edits made during the send.
TEST_F(ThreadTest, ASuccessTakesOutOfTheInputExactlyTheTextThatWentOut) {
  struct Case {
    const char* sent;
    // The value set on each edit, in order.
    std::vector<std::string> edits;  // the input's value after each edit while the reply is on its way
    const char* left;                // once the answer is in
    int status = 201;
    // When set, Send is pressed again after the edits, while the first answer is still held.
    const char* sent_again = nullptr;  // Send pressed once more after the edits
    const char* left_after_second = nullptr;
  };
  // A leading or trailing copy of the sent text is removed: "Hello there" leaves " there" and "Oh,
  // Hello" leaves "Oh, ". Text retyped after breaking it, a different text, a typo fix, and a
  // failed send (422) are all left as the box shows them.
  const Case cases[] = {
      {.sent = "Hello", .edits = {}, .left = ""},
      {.sent = "Hello", .edits = {"Hello there"}, .left = " there"},  // kept for the next Send
      {.sent = "ok", .edits = {"", "okay, see you"}, .left = "okay, see you"},
      {.sent = "helo", .edits = {"hello"}, .left = "hello"},
      {.sent = "hi", .edits = {"hi there"}, .left = " there", .sent_again = "hi there",
       .left_after_second = ""},
      {.sent = "Hello", .edits = {"Oh, Hello"}, .left = "Oh, "},
      {.sent = "Hello", .edits = {"Hell", "Hello"}, .left = "Hello"},  // retyped: the user's now
      {.sent = "Hello", .edits = {"HelloHello"}, .left = "Hello"},
      {.sent = "Hello", .edits = {"Hell"}, .left = "Hell"},
      {.sent = "Hello", .edits = {"Goodbye"}, .left = "Goodbye"},
      {.sent = "Hello", .edits = {""}, .left = ""},
      {.sent = "Hello", .edits = {"Hello there"}, .left = "Hello there", .status = 422},
  };
  // The JSON body expected for a reply of the given text to c-1.
  auto body_of = [](const std::string& text) {
    return R"({"body":")" + text +
           R"(","conversation_id":"c-1","listing_id":null,"receiver_id":null,"subject":null})";
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sent) + " then " + ::testing::PrintToString(c.edits));
    app_.reset();
    // The gate holds the first answer until open() is called, so the edits below happen with the
    // reply in flight.
    const auto first = std::make_shared<AnswerGate>();
    server().on("POST", kSend, CannedResponse::json(c.status, R"({})").held_by(first));
    open();
    select("Blue vase");
    app().settle();
    // Baselines taken after the list and thread loads, so the send counts and request counts below
    // refer to this case only.
    const std::size_t before = sends().size();
    const std::size_t requests_before = server().request_count();
    dom().input(kReply, c.sent);
    dom().click(kSendButton);
    // The edits run right after the click, before the held answer can arrive.
    for (const std::string& edit : c.edits) dom().input(kReply, edit);
    if (c.sent_again) {
      // The second answer is held apart, so that the first can come in before it.
      ASSERT_TRUE(server().wait_for_requests(requests_before + 1, 10s));
      const auto second = std::make_shared<AnswerGate>();
      server().on("POST", kSend, CannedResponse::json(201, R"({})").held_by(second));
      dom().click(kSendButton);
      ASSERT_TRUE(server().wait_for_requests(requests_before + 2, 10s));
      // The box must differ from the expected value now, or the wait below could pass before the
      // first answer is applied.
      ASSERT_NE(dom().get(kReply).value(), c.left);  // or the wait below would not see the answer
      first->open();
      // Pumps the loop for up to 10 s until the first answer's clearing shows in the box.
      EXPECT_TRUE(platform::async::run_until([&] { return dom().get(kReply).value() == c.left; }, 10s))
          << dom().get(kReply).value();
      second->open();
      app().settle();
      // The second send carried the whole edited text, and its success leaves the box empty.
      EXPECT_EQ(sends().back().body, body_of(c.sent_again));
      EXPECT_EQ(dom().get(kReply).value(), c.left_after_second);
    } else {
      first->open();
      app().settle();
      EXPECT_EQ(dom().get(kReply).value(), c.left);
    }
    // The case's first send is at index before, whether or not a second send followed.
    ASSERT_GT(sends().size(), before);
    EXPECT_EQ(sends()[before].body, body_of(c.sent));
  }
}

TEST_F(ThreadTest, WhatWasTypedOnAfterTheSentTextIsTheNextReply) {
  // The first answer is delayed by 300 ms, so the extra text is typed while it is pending.
  server().on("POST", kSend, CannedResponse::json(201, R"({})").with_delay(300ms));
  open();
  select("Blue vase");
  app().settle();
  dom().input(kReply, "Hello");
  dom().click(kSendButton);
  dom().input(kReply, "Hello there");
  app().settle();
  dom().click(kSendButton);
  app().settle();
  const auto sent = sends();
  ASSERT_EQ(sent.size(), 2u);
  // After the first success left " there", the second send carries only that remainder.
  EXPECT_EQ(sent[1].body,
            R"({"body":" there","conversation_id":"c-1","listing_id":null,"receiver_id":null,"subject":null})");
  EXPECT_EQ(dom().get(kReply).value(), "");
}

TEST_F(ThreadTest, TwoQuickSendsSendTwice) {
  server().on("POST", kSend, CannedResponse::json(201, R"({})").with_delay(300ms));
  open();
  select("Blue vase");
  app().settle();
  dom().input(kReply, "Twice");
  dom().click(kSendButton);
  // The second click comes before the first answer arrives, yet it still sends.
  dom().click(kSendButton);
  app().settle();
  EXPECT_EQ(sends().size(), 2u);
  // Both successes together leave the box empty.
  EXPECT_EQ(dom().get(kReply).value(), "");
}

TEST_F(ThreadTest, AReplyGoesToTheConversationOnScreenWhileAnotherLoads) {
  // c-2's thread answers after 1500 ms, long enough to watch the pane while it loads.
  server().on("GET", conversation_path("c-2"),
              CannedResponse::json(200, detail("c-2", "Scarf", message("m4", "usr-006", "Green?")))
                  .with_delay(1500ms));
  server().on("POST", kSend, CannedResponse::json(201, R"({})"));
  open();
  select("Blue vase");
  app().settle();
  dom().input(kReply, "Typed while the vase shows");
  select("Scarf");
  // Waits for up to 5 s until Send turns disabled while c-2 loads.
  ASSERT_TRUE(platform::async::run_until(
      [&] { return dom().exists(std::string(kSendButton) + "[disabled]"); }, 5s));
  // The vase's thread is still on screen, with the text, and Send waits for the scarf.
  EXPECT_EQ(dom().text(".thread-header h3"), "Blue vase");
  EXPECT_EQ(dom().get(kReply).value(), "Typed while the vase shows");
  // The list highlights Scarf at once, while the pane still shows the vase's thread.
  EXPECT_EQ(dom().get(".conv-item.active").attr("aria-label"), "Conversation: Scarf");

  app().settle();
  EXPECT_EQ(dom().text(".thread-header h3"), "Scarf");
  EXPECT_FALSE(dom().exists(std::string(kSendButton) + "[disabled]"));
  // The typed text survives the switch of thread.
  EXPECT_EQ(dom().get(kReply).value(), "Typed while the vase shows");
  dom().click(kSendButton);
  app().settle();
  const auto sent = sends();
  ASSERT_EQ(sent.size(), 1u);
  // The reply goes to c-2, the conversation now on screen, and not to c-1, where it was typed.
  EXPECT_NE(sent[0].body.find(R"("conversation_id":"c-2")"), std::string::npos) << sent[0].body;
}

}  // namespace
}  // namespace messages_test
