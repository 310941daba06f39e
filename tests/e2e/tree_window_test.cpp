// The launch in a real window with a small component tree: first render after the page is
// ready, events through the runtime, head and stylesheet, the window handle, and the exit.

#include <gtest/gtest.h>

#include "tests/e2e/bench/window_process.hpp"

using e2e::WindowProcess;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

class TreeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<WindowProcess>(e2e::WindowProcessOptions{E2E_TREE_HOST, {}});
    ASSERT_TRUE(window_->wait_until("document.querySelector('#main h1') !== null")) << window_->output();
  }
  std::string text(const std::string& selector) {
    return window_->eval("return document.querySelector(" + e2e::js_string(selector) + ").textContent;")
        .get<std::string>();
  }

  std::unique_ptr<WindowProcess> window_;
};

TEST_F(TreeWindow, ShowsTheTreeWithTitleHeadAndStylesheet) {
  EXPECT_EQ(text("h1"), "Welcome home");
  EXPECT_EQ(window_->title(), "Quilora");
  // The stylesheet came through the head and the private scheme: body differs from the defaults.
  ASSERT_TRUE(window_->wait_until("getComputedStyle(document.body).marginTop === '0px'"));
  EXPECT_EQ(window_->eval(R"(const body = getComputedStyle(document.body);
                             return [document.title, body.backgroundColor !== 'rgba(0, 0, 0, 0)',
                                     document.head.querySelectorAll('link[rel=stylesheet][href="/style.css"]').length];)"),
            json::parse(R"(["Home", true, 1])"));
}

TEST_F(TreeWindow, ClicksRunHandlersAndLinksStayInTheSamePage) {
  window_->eval("window.marker = 7; return null;");
  window_->eval("document.querySelector('a[href=\"/second\"]').click(); return null;");
  ASSERT_TRUE(window_->wait_until("document.querySelector('h1').textContent === 'The second page'"));
  EXPECT_EQ(text("p.route"), "route: /second");

  window_->eval("document.querySelector('button.btn').click(); document.querySelector('button.btn').click(); return null;");
  ASSERT_TRUE(window_->wait_until("document.querySelector('button.btn').textContent === 'Clicked 2'"));

  window_->eval("document.querySelector('button.theme-toggle').click(); return null;");
  ASSERT_TRUE(window_->wait_until("document.documentElement.getAttribute('data-theme') === 'dark'"));

  window_->eval("document.querySelector('a.outside').click(); return null;");
  window_->settle();
  EXPECT_EQ(window_->eval("return [window.marker, location.href, document.title];"),
            json::parse(R"([7, "quilora://app/", "Second"])"));
}

TEST_F(TreeWindow, ClosingTheWindowEndsTheProcessWithStatusZero) {
  window_->close();
  EXPECT_EQ(window_->wait_exit(30s), 0) << window_->output();
}

}  // namespace
