// Messaging in the real window against the demo marketplace: sign in, open the messages page
// from the account page, read a thread, reply and see the reply, and start a new conversation.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"

using e2e::js_string;
using e2e::WindowProcess;
using namespace std::chrono_literals;

namespace {

class MessagesWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto port = market_.start("127.0.0.1", 0);
    ASSERT_TRUE(port) << port.error();
    window_ = std::make_unique<WindowProcess>(e2e::WindowProcessOptions{
        .executable = E2E_QUILORA_HOST, .env = {{"API_URL", market_.base_url()}}});
    ASSERT_TRUE(shows("#main nav.navbar")) << window_->output();
  }
  void TearDown() override {
    window_.reset();
    market_.stop();
  }

  bool shows(const std::string& selector) {
    return window_->wait_until("document.querySelector(" + js_string(selector) + ") !== null");
  }
  bool gone(const std::string& selector) {
    return window_->wait_until("document.querySelector(" + js_string(selector) + ") === null");
  }
  bool reads(const std::string& selector, const std::string& text) {
    return window_->wait_until("(document.querySelector(" + js_string(selector) +
                               ") || {}).textContent === " + js_string(text));
  }
  void click(const std::string& selector) {
    window_->eval("document.querySelector(" + js_string(selector) + ").click(); return null;");
  }
  // Types as the user does: the field's value, then an input event.
  void type(const std::string& selector, const std::string& text) {
    window_->eval("const el = document.querySelector(" + js_string(selector) + ");" +
                  "el.value = " + js_string(text) + ";" +
                  "el.dispatchEvent(new Event('input', {bubbles: true})); return null;");
  }
  static std::string row(const std::string& subject) {
    return ".conv-item[aria-label=\"Conversation: " + subject + "\"]";
  }

  void sign_in_and_open_messages() {
    click("nav.navbar a[href=\"/login\"]");
    ASSERT_TRUE(shows("#login-email"));
    type("#login-email", "buyer@quilora.test");
    type("#login-password", "buyer-demo-pass");  // the demo data set's default
    click("button[type=\"submit\"]");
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

  quilora::mock::DemoMarketplace market_;
  std::unique_ptr<WindowProcess> window_;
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
