// The program itself in a real window against the demo marketplace: what the user sees first,
// moving between pages by links, the theme through the window handle, and the exit.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/bench/child_process.hpp"
#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"

using e2e::WindowProcess;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

class QuiloraWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto port = market_.start("127.0.0.1", 0);
    ASSERT_TRUE(port) << port.error();
    window_ = std::make_unique<WindowProcess>(
        e2e::WindowProcessOptions{.executable = E2E_QUILORA_HOST, .env = {{"API_URL", market_.base_url()}}});
    // The whole frame shows at once, after the home page's first load.
    ASSERT_TRUE(window_->wait_until("document.querySelector('#main nav.navbar') !== null", 60s)) << window_->output();
  }
  void TearDown() override {
    window_.reset();
    market_.stop();
  }

  void click(const std::string& selector) {
    window_->eval("document.querySelector(" + e2e::js_string(selector) + ").click(); return null;");
  }

  quilora::mock::DemoMarketplace market_;
  std::unique_ptr<WindowProcess> window_;
};

TEST_F(QuiloraWindow, ShowsTheHomePageStyledUnderTheWindowTitle) {
  EXPECT_EQ(window_->title(), "Quilora");
  // The featured listings came from the marketplace.
  EXPECT_TRUE(window_->wait_until("document.querySelectorAll('#main a[href^=\"/listings/\"]').length > 0"));
  // The stylesheet reached the page through the head and the asset folder.
  ASSERT_TRUE(window_->wait_until("getComputedStyle(document.body).marginTop === '0px'"));
  EXPECT_EQ(window_->eval(R"(return [getComputedStyle(document.body).backgroundColor !== 'rgba(0, 0, 0, 0)',
                                     document.head.querySelectorAll('link[rel=stylesheet][href="/style.css"]').length,
                                     document.documentElement.getAttribute('data-theme')];)"),
            json::parse(R"([true, 1, "light"])"));
}

TEST_F(QuiloraWindow, LinksMoveBetweenPagesInsideTheWindow) {
  window_->eval("window.marker = 1; return null;");
  click("a[href=\"/privacy\"]");
  ASSERT_TRUE(window_->wait_until("document.title === 'Privacy Policy - Quilora'"));
  EXPECT_TRUE(window_->wait_until("document.querySelector('#main .legal-page') !== null"));
  click("a.logo");
  ASSERT_TRUE(window_->wait_until("document.querySelectorAll('#main a[href^=\"/listings/\"]').length > 0"));
  EXPECT_TRUE(window_->wait_until("document.querySelector('#main .legal-page') === null"));

  // The theme toggle reaches the page and is remembered on disk (the file is written first).
  click("button.theme-toggle");
  ASSERT_TRUE(window_->wait_until("document.documentElement.getAttribute('data-theme') === 'dark'"));
  std::stringstream theme;
  theme << std::ifstream(window_->data_home() / "quilora" / "theme").rdbuf();
  EXPECT_EQ(theme.str(), "dark");

  // Still the first document: nothing was reloaded or fetched for the navigation.
  EXPECT_EQ(window_->eval("return [window.marker, location.href];"), json::parse(R"([1, "quilora://app/"])"));
}

TEST_F(QuiloraWindow, TheWindowChromeFollowsTheThemeAndIsLeftAloneWhenItAlreadyMatches) {
  ASSERT_TRUE(window_->wait_until("document.documentElement.getAttribute('data-theme') === 'light'"));
  window_->settle();
  // Light is GTK's own default: setting it again would only make GTK reload its theme.
  EXPECT_EQ(window_->request({{"op", "chrome"}}), json::parse(R"({"dark": false, "changes": 0})"));
  click("button.theme-toggle");
  ASSERT_TRUE(window_->wait_until("document.documentElement.getAttribute('data-theme') === 'dark'"));
  window_->settle();
  EXPECT_EQ(window_->request({{"op", "chrome"}}), json::parse(R"({"dark": true, "changes": 1})"));
  click("button.theme-toggle");
  ASSERT_TRUE(window_->wait_until("document.documentElement.getAttribute('data-theme') === 'light'"));
  window_->settle();
  EXPECT_EQ(window_->request({{"op", "chrome"}}), json::parse(R"({"dark": false, "changes": 2})"));
}

TEST_F(QuiloraWindow, APageWhoseWebProcessDiedComesBackWhole) {
  click("button.theme-toggle");
  ASSERT_TRUE(window_->wait_until("document.documentElement.getAttribute('data-theme') === 'dark'"));
  ASSERT_TRUE(window_->wait_until("document.querySelectorAll('#main a[href^=\"/listings/\"]').length > 0"));
  const json before = window_->eval("return [document.title, document.querySelectorAll('#main *').length];");
  window_->eval("window.marker = 1; return null;");

  const std::vector<pid_t> web = e2e::descendants_named(window_->pid(), "WebKitWebProces");
  ASSERT_FALSE(web.empty());
  for (pid_t pid : web) kill(pid, SIGKILL);

  // A new document (no marker) with the same content, head and theme, each node once.
  ASSERT_TRUE(window_->wait_for_new_page("document.querySelector('#main nav.navbar') !== null")) << window_->output();
  window_->settle();
  EXPECT_EQ(window_->eval("return [document.title, document.querySelectorAll('#main *').length];"), before);
  EXPECT_EQ(window_->eval(R"(return [document.documentElement.getAttribute('data-theme'),
                                     document.head.querySelectorAll('link[rel=stylesheet][href="/style.css"]').length,
                                     document.querySelectorAll('#main nav.navbar').length];)"),
            json::parse(R"(["dark", 1, 1])"));
  // It still answers.
  click("a[href=\"/privacy\"]");
  EXPECT_TRUE(window_->wait_until("document.title === 'Privacy Policy - Quilora'"));
}

TEST_F(QuiloraWindow, ClosingTheWindowEndsTheProcessWithStatusZero) {
  window_->close();
  EXPECT_EQ(window_->wait_exit(30s), 0) << window_->output();
}

}  // namespace
