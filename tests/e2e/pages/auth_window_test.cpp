// Registration and sign-in in the real window against the demo marketplace: the account link
// shows the display name, and the session outlives the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"

using e2e::js_string;
using e2e::WindowProcess;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AuthWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto port = market_.start("127.0.0.1", 0);
    ASSERT_TRUE(port) << port.error();
  }
  void TearDown() override {
    window_.reset();
    market_.stop();
  }

  // Starts the program; `session` (if any) is the session file it finds at start.
  void start(const std::optional<std::string>& session = std::nullopt) {
    window_ = std::make_unique<WindowProcess>(e2e::WindowProcessOptions{
        .executable = E2E_QUILORA_HOST,
        .env = {{"API_URL", market_.base_url()}},
        .prepare =
            [session](const fs::path& scratch) {
              if (!session) return;
              fs::create_directories(scratch / "data" / "quilora");
              std::ofstream(scratch / "data" / "quilora" / "auth.json", std::ios::binary) << *session;
            },
    });
    ASSERT_TRUE(window_->wait_until("document.querySelector('#main nav.navbar') !== null", 60s))
        << window_->output();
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
  bool account_link_reads(const std::string& name) {
    return window_->wait_until("(document.querySelector('nav.navbar a[href=\"/account\"]') || {})"
                               ".textContent === " + js_string(name));
  }
  bool at_home() { return window_->wait_until("document.querySelector('#main section.hero') !== null"); }
  std::optional<std::string> session_file() {
    return read_file(window_->data_home() / "quilora" / "auth.json");
  }

  quilora::mock::DemoMarketplace market_;
  std::unique_ptr<WindowProcess> window_;
};

TEST_F(AuthWindow, ANewUserRegistersAndIsStillSignedInAfterARestart) {
  start();
  click("nav.navbar a[href=\"/register\"]");
  ASSERT_TRUE(window_->wait_until("document.querySelector('#reg-username') !== null"));
  EXPECT_TRUE(window_->wait_until("document.title === 'Create Account - Quilora'"));
  type("#reg-username", "potter_e2e");
  type("#reg-display-name", "Pat Potter");
  type("#reg-email", "pat.potter@quilora.test");
  type("#reg-password", "clay and glaze");
  click("button[type=\"submit\"]");

  ASSERT_TRUE(account_link_reads("Pat Potter")) << window_->output();
  EXPECT_TRUE(at_home());
  ASSERT_TRUE(window_->wait_until("document.title === 'Quilora - Handmade Art & Crafts Marketplace'"));
  const auto saved = session_file();
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("\"display_name\":\"Pat Potter\""), std::string::npos) << *saved;

  window_->close();
  EXPECT_EQ(window_->wait_exit(30s), 0) << window_->output();
  window_.reset();

  start(saved);
  EXPECT_TRUE(account_link_reads("Pat Potter"));
  EXPECT_FALSE(window_->eval("return document.querySelector('nav.navbar a[href=\"/login\"]') !== null;"));
}

TEST_F(AuthWindow, SigningInAsAnotherUserReplacesTheSession) {
  start();
  click("nav.navbar a[href=\"/login\"]");
  ASSERT_TRUE(window_->wait_until("document.querySelector('#login-email') !== null"));
  type("#login-email", "buyer@quilora.test");
  type("#login-password", "not the password");
  click("button[type=\"submit\"]");
  ASSERT_TRUE(window_->wait_until(
      "(document.querySelector('.alert-error') || {}).textContent === "
      "'HTTP 401 Unauthorized: {\"error\":\"invalid email or password\"}'"));
  EXPECT_EQ(window_->eval("return document.querySelector('#login-email').value;"),
            "buyer@quilora.test");

  type("#login-password", "buyer-demo-pass");  // the demo data set's default
  click("button[type=\"submit\"]");
  ASSERT_TRUE(account_link_reads("Robin Hale")) << window_->output();
  EXPECT_TRUE(at_home());

  // Signed in, the navigation bar offers no sign-in; the footer's way to the registration page
  // and its link to the sign-in page still lead there. Now as a seller.
  click("footer a[href=\"/register\"]");
  ASSERT_TRUE(window_->wait_until("document.querySelector('.auth-footer a[href=\"/login\"]') !== null"));
  click(".auth-footer a[href=\"/login\"]");
  ASSERT_TRUE(window_->wait_until("document.querySelector('#login-email') !== null"));
  type("#login-email", "mira@quilora.test");
  type("#login-password", "seller-demo-pass");
  click("button[type=\"submit\"]");
  ASSERT_TRUE(account_link_reads("Mira Okafor"));
  const auto saved = session_file();
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("\"user_id\":\"usr-003\""), std::string::npos) << *saved;
}

}  // namespace
