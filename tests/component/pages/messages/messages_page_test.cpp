// The messages page: its frame signed out and signed in, the conversation rows with their
// badges and selection, and an answer that does not read as a list of conversations.

#include <string>
#include <vector>

#include "tests/component/pages/messages/messages_fixture.hpp"

namespace messages_test {
namespace {

constexpr const char* kLoading = "Loading conversations...";

// The spinner text that the conversation list keeps whenever it has no list to show. The tests
// below show this happens when signed out, when the request fails, and when any record fails to
// read.
std::string row_json(const std::string& id, const std::string& subject, long long unread,
                     const std::string& extra = R"("listing_id":null,)") {
  // The `extra` text is spliced in just before last_message_at. By default it gives a null
  // listing_id, and a listing id can be passed instead. Passing "" leaves the listing_id key out
  // entirely. Each preview reads "Last from <id>", so a preview can be matched to its row.
  return R"({"id":")" + id + R"(","other_user_id":"usr-003","subject":")" + subject + R"(",)" +
         extra + R"("last_message_at":"2024-04-18T11:42:00Z","last_message":"Last from )" + id +
         R"(","unread_count":)" + std::to_string(unread) + "}";
}

// Adds one shared check: that the thread pane still shows its "Select a conversation" card,
// meaning no conversation has been loaded into it.
class MessagesPageTest : public MessagesTest {
 protected:
  void expect_placeholder() {
    EXPECT_EQ(dom().get(".message-thread").html(),
              "<div class=\"message-thread\" role=\"log\" aria-label=\"Message thread\">"
              "<div class=\"thread-placeholder\"><div class=\"empty-state\">"
              "<div class=\"empty-icon\" aria-hidden=\"true\">💬</div>"
              "<h3 class=\"empty-title\">Select a conversation</h3>"
              "<p class=\"empty-desc\">Choose a conversation from the list or start a new message.</p>"
              "</div></div></div>");
  }
};

// With signed_in false, open writes no session file, so the page has no token to ask with.
TEST_F(MessagesPageTest, SignedOutTheFrameShowsAndTheListKeepsLoadingWithoutARequest) {
  open(/*signed_in=*/false);
  EXPECT_EQ(dom().title(), "Messages - Quilora");
  EXPECT_EQ(dom().meta("description"), "View and manage your Quilora messages.");
  EXPECT_EQ(dom().meta("robots"), "noindex, follow");
  EXPECT_EQ(dom().link_href("canonical"), "/account/messages");
  EXPECT_EQ(dom().get(".account-header").html(),
            "<div class=\"account-header\"><h1 class=\"page-title\">Messages</h1>"
            "<button class=\"btn-primary-lg\">New Message</button></div>");
  // The list never leaves its spinner, because no request for it is ever made.
  EXPECT_EQ(dom().get("aside.conversation-list").attr("aria-label"), "Conversation list");
  EXPECT_EQ(dom().text("aside.conversation-list .spinner-text"), kLoading);
  expect_placeholder();
  // No request is made to the messaging endpoints. The home page's own requests are filtered out
  // by message_requests.
  EXPECT_TRUE(message_requests().empty());

  // The form still opens, and a second click leaves it as it is.
  dom().click(".account-header button");
  app().settle();
  // The subject is typed between the two clicks, so the check below proves the second click
  // neither builds a second form nor resets the first one.
  dom().input("#msg-subject", "Hello");
  dom().click(".account-header button");
  app().settle();
  EXPECT_EQ(dom().count("#msg-subject"), 1u);
  EXPECT_EQ(dom().get("#msg-subject").value(), "Hello");
  // Signed out, Send does nothing at all.
  dom().input("#msg-body", "Anyone there?");
  // Signed out, submitting makes no request. The button neither changes its label nor becomes
  // disabled, and no error toast appears.
  dom().click(".form-actions button[type=\"submit\"]");
  app().settle();
  EXPECT_TRUE(message_requests().empty());
  EXPECT_EQ(dom().text(".form-actions button[type=\"submit\"]"), "Send");
  EXPECT_FALSE(dom().exists(".form-actions button[disabled]"));
  EXPECT_FALSE(dom().exists(".toast-error"));
}

// An empty array gives the "No conversations" card in place of the spinner. The thread pane still
// shows the placeholder.
TEST_F(MessagesPageTest, AnEmptyListShowsItsCardWithTheToken) {
  server().on("GET", kConversations, CannedResponse::json(200, "[]"));
  open();
  EXPECT_EQ(dom().get("aside.conversation-list").html(),
            "<aside class=\"conversation-list\" aria-label=\"Conversation list\">"
            "<div class=\"conv-empty\"><div class=\"empty-state\">"
            "<div class=\"empty-icon\" aria-hidden=\"true\">💬</div>"
            "<h3 class=\"empty-title\">No conversations</h3>"
            "<p class=\"empty-desc\">Start a conversation with a seller or buyer.</p>"
            "</div></div></aside>");
  expect_placeholder();
  const auto requests = message_requests();
  ASSERT_EQ(requests.size(), 1u);
  // Exactly one list request is made. It carries the token from the session file that open writes.
  EXPECT_EQ(requests[0].request_line(), "GET /api/v1/messages/conversations HTTP/1.1");
  EXPECT_EQ(requests[0].header("authorization"), "Bearer tok-robin");
}

// All four records read. c-1 has a listing id and 12 unread. c-2 has no listing_id key at all. c-3
// has a negative count. c-4 has a free-text time, an empty preview and an unknown "extra" field,
// which is ignored.
TEST_F(MessagesPageTest, RowsShowSubjectPreviewBadgeAndTimeAsReceived) {
  const std::string rows = "[" + row_json("c-1", "Blue vase", 12, R"("listing_id":"lst-002",)") +
                           "," + row_json("c-2", "Scarf", 0, "") + "," +
                           row_json("c-3", "Canada", -1) + "," +
                           R"({"id":"c-4","other_user_id":"u","subject":"Free","last_message_at":"last Tuesday, maybe","last_message":"","unread_count":1,"extra":[1]})" +
                           "]";
  server().on("GET", kConversations, CannedResponse::json(200, rows));
  open();
  // This is the first row's full markup. aria-current is "false" because nothing is selected yet.
  EXPECT_EQ(dom().get(".conv-item").html(),
            "<div class=\"conv-item\" role=\"button\" tabindex=\"0\" "
            "aria-label=\"Conversation: Blue vase\" aria-current=\"false\">"
            "<div class=\"conv-subject\">Blue vase</div>"
            "<div class=\"conv-preview\">Last from c-1</div>"
            "<div class=\"conv-meta\"><span class=\"badge\">12</span>"
            "<span class=\"conv-time\">2024-04-18T11:42:00Z</span></div></div>");
  EXPECT_EQ(dom().texts(".conv-subject"),
            (std::vector<std::string>{"Blue vase", "Scarf", "Canada", "Free"}));
  // Only the counts 12 and 1 get a badge. The rows with 0 and -1 show none.
  EXPECT_EQ(dom().texts(".conv-meta .badge"), (std::vector<std::string>{"12", "1"}));
  // The time is shown exactly as received, even when it is not a date.
  EXPECT_EQ(dom().texts(".conv-time").back(), "last Tuesday, maybe");
  EXPECT_FALSE(dom().exists(".conv-item.active"));
}

// The id "c/2" contains a slash, and two rows share it.
TEST_F(MessagesPageTest, ClickingARowMarksItAndShowsItsThread) {
  // Two rows share an id: selecting it marks both.
  const std::string rows = "[" + row_json("c-1", "First", 0) + "," + row_json("c/2", "Second", 3) +
                           "," + row_json("c/2", "Second again", 0) + "]";
  server().on("GET", kConversations, CannedResponse::json(200, rows));
  // The thread request goes to the percent-encoded id, so the canned answer must be registered
  // under "c%2F2", not "c/2".
  server().on("GET", conversation_path("c%2F2"),
              CannedResponse::json(200, R"({"id":"c/2","other_user_id":"usr-003","subject":"Second",)"
                                        R"("last_message_at":"t","messages":[]})"));
  open();
  dom().click(".conv-item[aria-label=\"Conversation: Second\"]");
  app().settle();

  // Selection goes by id: the one click marks both rows whose id is "c/2".
  EXPECT_EQ(dom().texts(".conv-item.active .conv-subject"),
            (std::vector<std::string>{"Second", "Second again"}));
  std::vector<std::string> current;
  for (const auto& row : dom().query_all(".conv-item")) current.push_back(*row.attr("aria-current"));
  EXPECT_EQ(current, (std::vector<std::string>{"false", "true", "true"}));
  // The unselected first row keeps just its base class.
  EXPECT_EQ(dom().get(".conv-item").attr("class"), "conv-item");
  // The header takes its subject from the loaded thread.
  EXPECT_EQ(dom().text(".message-thread .thread-header h3"), "Second");
  EXPECT_FALSE(dom().exists(".thread-placeholder"));

  // Clicking it again changes nothing and loads nothing.
  dom().click(".conv-item[aria-label=\"Conversation: Second\"]");
  app().settle();
  const auto requests = message_requests();
  // The two requests are the list and one thread load. The second click on the already selected
  // row fetched nothing.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "/api/v1/messages/conversations/c%2F2");
  EXPECT_EQ(requests[1].header("authorization"), "Bearer tok-robin");
  EXPECT_EQ(dom().count(".conv-item.active"), 2u);

  // Opening the new-message form takes no place of the thread's: a reply being typed stays, and
  // the conversation is not loaded again.
  dom().input("form.message-input-row input", "Half a reply");
  dom().click(".account-header button.btn-primary-lg");
  app().settle();
  ASSERT_EQ(dom().text(".card h2.card-title"), "New Message");
  EXPECT_EQ(dom().get("form.message-input-row input").value(), "Half a reply");
  EXPECT_EQ(message_requests().size(), 2u);
}

// The test passes five records that each break in a different way. The first lacks last_message.
// The second has a fractional count, the third a null subject, the fourth a count given as a
// string, and the fifth a repeated "id" key.
TEST_F(MessagesPageTest, OneBadRecordFailsTheWholeList) {
  const std::string good = row_json("c-1", "Fine", 1);
  const std::string bad[] = {
      R"({"id":"c-2","other_user_id":"u","subject":"s","last_message_at":"t","unread_count":0})",
      R"({"id":"c-2","other_user_id":"u","subject":"s","last_message_at":"t","last_message":"m","unread_count":2.5})",
      R"({"id":"c-2","other_user_id":"u","subject":null,"last_message_at":"t","last_message":"m","unread_count":0})",
      R"({"id":"c-2","other_user_id":"u","subject":"s","last_message_at":"t","last_message":"m","unread_count":"3"})",
      R"({"id":"c-2","id":"c-3","other_user_id":"u","subject":"s","last_message_at":"t","last_message":"m","unread_count":0})",
  };
  for (const std::string& record : bad) {
    SCOPED_TRACE(record);
    // Each pass clears the server's answers and recorded requests. app_.reset() drops the old
    // window so that open builds a fresh one.
    server().reset();
    server().on("GET", kConversations, CannedResponse::json(200, "[" + good + "," + record + "]"));
    app_.reset();
    open();
    // The failure is silent: the spinner stays, no rows appear, and no error toast is shown.
    EXPECT_EQ(dom().text("aside.conversation-list .spinner-text"), kLoading);
    EXPECT_FALSE(dom().exists(".conv-item"));
    EXPECT_FALSE(dom().exists(".toast-error"));
  }
  // The array form of a record reads; a failed request is the spinner too.
  server().reset();
  // A record may also come as an array. Its values are in the same order as the fields row_json
  // writes, with null in the listing_id place.
  server().on("GET", kConversations,
              CannedResponse::json(200, R"([["c-9","u","Array form",null,"t","m",0]])"));
  app_.reset();
  open();
  EXPECT_EQ(dom().texts(".conv-subject"), (std::vector<std::string>{"Array form"}));
  server().reset();
  // A 500 answer looks the same as a bad record: a spinner and no toast.
  server().on("GET", kConversations, CannedResponse::json(500, R"({"error":"down"})"));
  app_.reset();
  open();
  EXPECT_EQ(dom().text("aside.conversation-list .spinner-text"), kLoading);
  EXPECT_FALSE(dom().exists(".toast-error"));
}

}  // namespace
}  // namespace messages_test
