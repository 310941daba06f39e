// The new-message form: what it sends, how it closes, and how a failure keeps it open.

#include <chrono>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "tests/component/pages/messages/messages_fixture.hpp"

using namespace std::chrono_literals;

namespace messages_test {
namespace {

// Submit and Cancel are told apart by the button type inside the form's action row.
constexpr const char* kSubmit = ".form-actions button[type=\"submit\"]";
constexpr const char* kCancel = ".form-actions button[type=\"button\"]";
// A 201 body for a created message, enough for the form to treat the send as a success.
constexpr const char* kCreated = R"({"conversation_id":"c-9","message":{}})";

class ComposeTest : public MessagesTest {
 protected:
  // Each test starts with a one-row conversation list ("Old") loaded and the new-message form
  // already open.
  void SetUp() override {
    server().on("GET", kConversations,
                CannedResponse::json(200, R"([{"id":"c-1","other_user_id":"u","subject":"Old",)"
                                          R"("last_message_at":"t","last_message":"m","unread_count":0}])"));
    open();
    open_form();
  }
  void open_form() {
    // The button in the account header opens the form, and settle lets it render before the test
    // goes on.
    dom().click(".account-header button");
    app().settle();
  }
  // Keeps only the recorded requests to the send path and moves each out of the temporary vector.
  std::vector<RecordedRequest> sends() {
    std::vector<RecordedRequest> out;
    for (auto& request : message_requests()) {
      if (request.path() == kSend) out.push_back(std::move(request));
    }
    return out;
  }
};

TEST_F(ComposeTest, TheFormsFieldsAndOnlyTheMessageIsRequired) {
  EXPECT_EQ(dom().text(".card h2.card-title"), "New Message");
  EXPECT_EQ(dom().texts(".card .form-stack label.form-label"),
            (std::vector<std::string>{"Receiver ID", "Subject", "Listing ID (optional)", "Message"}));
  EXPECT_EQ(dom().get("#msg-receiver").html(),
            "<input id=\"msg-receiver\" class=\"input\" placeholder=\"User ID\" value=\"\"></input>");
  EXPECT_EQ(dom().get("#msg-body").html(),
            "<textarea id=\"msg-body\" class=\"input\" rows=\"5\" placeholder=\"Your message...\" "
            "value=\"\" required=\"\"></textarea>");
  // Only the message textarea carries required; the receiver, subject and listing fields are
  // optional.
  EXPECT_EQ(dom().count(".card [required]"), 1u);
  EXPECT_EQ(dom().get(".form-actions").html(),
            "<div class=\"form-actions\"><button type=\"submit\" class=\"btn-primary-lg\">Send</button>"
            "<button type=\"button\" class=\"btn-outline-lg\">Cancel</button></div>");
  // The form sits between the toast's place and the columns.
  std::vector<std::string> order;
  for (const auto& child : dom().get(".account-page").children()) {
    // Text nodes are recorded as "#text", so the expectation below also proves there is no stray
    // text between the three children.
    order.push_back(child.is_text() ? "#text" : child.tag() + "." + child.attr("class").value_or(""));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"div.account-header", "div.card", "div.messages-layout"}));
}

TEST_F(ComposeTest, EmptyFieldsGoOutAsNullBlanksAsTypedAndSuccessCloses) {
  server().on("POST", kSend, CannedResponse::json(201, kCreated));
  struct Case {
    const char* receiver;
    const char* subject;
    const char* listing;
    const char* body;
    const char* sent;
  };
  // In the first case, empty fields go out as null. In the second, a leading space, a subject of
  // only spaces and an embedded newline go out unchanged. In both, the JSON keys appear in
  // alphabetical order.
  const Case cases[] = {
      {"", "", "", "Hello there",
       R"({"body":"Hello there","conversation_id":null,"listing_id":null,"receiver_id":null,"subject":null})"},
      {" usr-003", "   ", "lst-002", " two lines\nof text ",
       R"({"body":" two lines\nof text ","conversation_id":null,"listing_id":"lst-002","receiver_id":" usr-003","subject":"   "})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    dom().input("#msg-receiver", c.receiver);
    dom().input("#msg-subject", c.subject);
    dom().input("#msg-listing", c.listing);
    dom().input("#msg-body", c.body);
    dom().click(kSubmit);
    app().settle();
    const auto sent = sends();
    ASSERT_FALSE(sent.empty());
    // Checks the last send, since the vector grows with each case.
    EXPECT_EQ(sent.back().body, c.sent);
    EXPECT_EQ(sent.back().header("authorization"), "Bearer tok-robin");
    EXPECT_EQ(sent.back().header("content-type"), "application/json");
    // Closed; the list is as it was loaded, not fetched again.
    EXPECT_FALSE(dom().exists("#msg-body"));
    EXPECT_EQ(dom().texts(".conv-subject"), (std::vector<std::string>{"Old"}));
    // Reopening the form after a success shows empty fields, not the previous case's values.
    open_form();
    EXPECT_EQ(dom().get("#msg-receiver").value(), "");
    EXPECT_EQ(dom().get("#msg-body").value(), "");
  }
  // One load of the list at SetUp plus the two sends; a success does not trigger a reload of the
  // list.
  EXPECT_EQ(message_requests().size(), 1u + 2u);
}

TEST_F(ComposeTest, AFailureKeepsTheFormAndShowsTheTextUntilDismissed) {
  server().on("POST", kSend, CannedResponse::json(500, R"({"error":"database unavailable"})"));
  dom().input("#msg-receiver", "usr-003");
  dom().input("#msg-subject", "Vase");
  dom().input("#msg-body", "Is it still available?");
  dom().click(kSubmit);
  app().settle();

  // The error toast gives the HTTP status line, then the server's body verbatim.
  EXPECT_EQ(dom().get(".toast-error").html(),
            "<div class=\"toast toast-error\" role=\"alert\" aria-live=\"polite\">"
            "<span class=\"toast-text\">HTTP 500 Internal Server Error: {\"error\":\"database unavailable\"}</span>"
            "<button class=\"toast-close\" aria-label=\"Dismiss error\">✕</button></div>");
  // On failure every typed field is kept, and the button is back to "Send" and enabled.
  EXPECT_EQ(dom().get("#msg-receiver").value(), "usr-003");
  EXPECT_EQ(dom().get("#msg-subject").value(), "Vase");
  EXPECT_EQ(dom().get("#msg-body").value(), "Is it still available?");
  EXPECT_EQ(dom().text(kSubmit), "Send");
  EXPECT_FALSE(dom().exists("button[disabled]"));

  // A later success closes the form but leaves the earlier text for the user to dismiss.
  server().on("POST", kSend, CannedResponse::json(201, kCreated));
  // The same fields are resent unchanged, now to a route that answers 201.
  dom().click(kSubmit);
  app().settle();
  EXPECT_FALSE(dom().exists("#msg-body"));
  // The success closes the form, but the earlier error stays until the user dismisses it.
  ASSERT_TRUE(dom().exists(".toast-error"));
  dom().click(".toast-close");
  app().settle();
  EXPECT_FALSE(dom().exists(".toast-error"));
}

TEST_F(ComposeTest, WhileSendingTheButtonWaitsAndCancelStillCloses) {
  server().on("POST", kSend, CannedResponse::json(500, R"({"error":"slow"})").with_delay(1000ms));
  dom().input("#msg-body", "Hello");
  dom().click(kSubmit);
  // Pumps the loop for up to 5 s until the submit button turns disabled, which happens while the
  // 1000 ms delayed answer is still pending.
  ASSERT_TRUE(platform::async::run_until([&] { return dom().exists(kSubmit + std::string("[disabled]")); }, 5s));
  EXPECT_EQ(dom().text(kSubmit), "Sending...");

  // Cancel works while the send is pending and removes the whole card.
  dom().click(kCancel);
  app().settle();
  EXPECT_FALSE(dom().exists(".card"));
  // The dropped send sets nothing when its answer would have come.
  platform::async::run_until([] { return false; }, 1300ms);
  app().settle();
  EXPECT_FALSE(dom().exists(".toast-error"));
  open_form();
  // A reopened form starts idle and empty, untouched by the cancelled send.
  EXPECT_EQ(dom().text(kSubmit), "Send");
  EXPECT_EQ(dom().get("#msg-body").value(), "");
}

}  // namespace
}  // namespace messages_test
