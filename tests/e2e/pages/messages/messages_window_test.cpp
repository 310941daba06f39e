// Messaging in the real window against the demo marketplace: sign in, open the messages page
// from the account page, read a thread, reply and see the reply, and start a new conversation.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/bench/demo_window_test.hpp"

using e2e::js_string;

namespace {

class MessagesWindow : public e2e::DemoWindowTest {
 protected:
  void SetUp() override {
    DemoWindowTest::SetUp();
    open_window(E2E_QUILORA_HOST);
  }

  static std::string row(const std::string& subject) {
    return ".conv-item[aria-label=\"Conversation: " + subject + "\"]";
  }

  void sign_in_and_open_messages() {
    sign_in("buyer@quilora.test", "buyer-demo-pass");  // the demo data set's default
    ASSERT_TRUE(shows("nav.navbar a[href=\"/account\"]")) << window_->output();
    open_messages();
  }
  void open_messages() {
    click("nav.navbar a[href=\"/account\"]");
    ASSERT_TRUE(shows("a.account-nav-item[href=\"/account/messages\"]"));
    click("a.account-nav-item[href=\"/account/messages\"]");
    ASSERT_TRUE(window_->wait_until("document.title === 'Messages - Quilora'"));
    ASSERT_TRUE(shows(".conv-item"));
  }
};

TEST_F(MessagesWindow, SelectAConversationReplyAndSeeTheReply) {
  sign_in_and_open_messages();
  EXPECT_EQ(window_->eval("return document.querySelectorAll('.conv-item').length;"), 3);
  EXPECT_TRUE(reads(row("Question about the blue vase") + " .badge", "1"));
  EXPECT_TRUE(reads(".thread-placeholder .empty-title", "Select a conversation"));

  click(row("Question about the blue vase"));
  ASSERT_TRUE(reads(".thread-header h3", "Question about the blue vase"));
  EXPECT_EQ(window_->eval("return document.querySelector(" +
                          js_string(row("Question about the blue vase")) + ").className;"),
            "conv-item active");
  EXPECT_EQ(window_->eval("return [...document.querySelectorAll('.thread-messages > div')]"
                          ".map(b => b.className).join('|');"),
            "msg-bubble msg-own|msg-bubble msg-their|msg-bubble msg-their");

  type("form.message-input-row input", " A double box, please. ");
  click("form.message-input-row button");
  ASSERT_TRUE(window_->wait_until("document.querySelector('form.message-input-row input').value === ''"))
      << window_->output();
  EXPECT_FALSE(window_->eval("return document.querySelector('.message-thread .toast-error') !== null;"));

  // The thread shows the reply once it is loaded again.
  click(row("Custom scarf colours"));
  ASSERT_TRUE(reads(".thread-header h3", "Custom scarf colours"));
  click(row("Question about the blue vase"));
  ASSERT_TRUE(reads(".thread-header h3", "Question about the blue vase"));
  ASSERT_TRUE(reads(".thread-messages > div:last-child p", " A double box, please. "));
  EXPECT_EQ(window_->eval("return document.querySelector('.thread-messages > div:last-child').className;"),
            "msg-bubble msg-own");

  // A conversation the server no longer knows.
  click(row("Engraving a walnut board"));
  ASSERT_TRUE(reads(".message-thread .empty-title", "Conversation not found"));
  EXPECT_FALSE(window_->eval("return document.querySelector('form.message-input-row') !== null;"));
}

TEST_F(MessagesWindow, WriteANewMessage) {
  sign_in_and_open_messages();
  click(".account-header button");
  ASSERT_TRUE(shows("#msg-body"));
  // The message is required: the page refuses to submit without it.
  type("#msg-receiver", "usr-004");
  type("#msg-subject", "A cheese board");
  click(".form-actions button[type=\"submit\"]");
  window_->settle();
  EXPECT_TRUE(shows("#msg-body"));
  EXPECT_EQ(window_->eval("return document.querySelector('#msg-body').validity.valueMissing;"), true);

  type("#msg-body", "Could you make one in oak?");
  click(".form-actions button[type=\"submit\"]");
  ASSERT_TRUE(gone("#msg-body")) << window_->output();
  EXPECT_FALSE(window_->eval("return document.querySelector('.toast-error') !== null;"));

  // Opened anew, the list holds the new conversation first, with its message.
  open_messages();
  ASSERT_TRUE(reads(".conv-item .conv-subject", "A cheese board"));
  click(row("A cheese board"));
  ASSERT_TRUE(reads(".thread-messages > div:last-child p", "Could you make one in oak?"));
}

}  // namespace
