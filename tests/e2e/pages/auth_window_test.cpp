// Registration and sign-in in the real window against the demo marketplace: the account link
// shows the display name, and the session outlives the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "tests/e2e/bench/demo_window_test.hpp"

using e2e::js_string;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class AuthWindow : public e2e::DemoWindowTest {
 protected:
  // Starts the program; `session` (if any) is the session file it finds at start.
  void start(const std::optional<std::string>& session = std::nullopt) {
    open_window(E2E_QUILORA_HOST, [session](const fs::path& scratch) {
      if (!session) return;
      fs::create_directories(scratch / "data" / "quilora");
      std::ofstream(scratch / "data" / "quilora" / "auth.json", std::ios::binary) << *session;
    });
  }

  bool account_link_reads(const std::string& name) {
    return window_->wait_until("(document.querySelector('nav.navbar a[href=\"/account\"]') || {})"
                               ".textContent === " + js_string(name));
  }
  bool at_home() { return shows("#main section.hero"); }
  std::optional<std::string> session_file() {
    return read_file(window_->data_home() / "quilora" / "auth.json");
  }
};

TEST_F(AuthWindow, ANewUserRegistersAndIsStillSignedInAfterARestart) {
  start();
  click("nav.navbar a[href=\"/register\"]");
  ASSERT_TRUE(shows("#reg-username"));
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
  sign_in("buyer@quilora.test", "not the password");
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
  ASSERT_TRUE(shows(".auth-footer a[href=\"/login\"]"));
  click(".auth-footer a[href=\"/login\"]");
  ASSERT_TRUE(shows("#login-email"));
  type("#login-email", "mira@quilora.test");
  type("#login-password", "seller-demo-pass");
  click("button[type=\"submit\"]");
  ASSERT_TRUE(account_link_reads("Mira Okafor"));
  const auto saved = session_file();
  ASSERT_TRUE(saved);
  EXPECT_NE(saved->find("\"user_id\":\"usr-003\""), std::string::npos) << *saved;
}

}  // namespace
