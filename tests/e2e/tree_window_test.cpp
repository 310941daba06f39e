// The launch in a real window with a small component tree: first render after the page is
// ready, events through the runtime, head and stylesheet, the window handle, and the exit.

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <thread>

#include "tests/e2e/bench/child_process.hpp"
#include "tests/e2e/bench/stand_in_browser.hpp"
#include "tests/e2e/bench/window_process.hpp"

using e2e::WindowProcess;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

class TreeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<WindowProcess>(e2e::WindowProcessOptions{.executable = E2E_TREE_HOST, .prepare = e2e::install_stand_in_browser});
    // Every test starts only after the first render has put a heading in #main; if that never
    // happens, the process output is attached to the failure.
    ASSERT_TRUE(window_->wait_until("document.querySelector('#main h1') !== null")) << window_->output();
  }
  // The selector must match: the script reads textContent of the first match without checking for
  // null.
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
  // The marker lives only in this document; finding it again at the end proves the link did not
  // reload the page.
  window_->eval("window.marker = 7; return null;");
  window_->eval("document.querySelector('a[href=\"/second\"]').click(); return null;");
  ASSERT_TRUE(window_->wait_until("document.querySelector('h1').textContent === 'The second page'"));
  EXPECT_EQ(text("p.route"), "route: /second");

  // Both clicks run in one script, before any re-render, and the label must reach 'Clicked 2', so
  // neither click may be lost.
  window_->eval("document.querySelector('button.btn').click(); document.querySelector('button.btn').click(); return null;");
  ASSERT_TRUE(window_->wait_until("document.querySelector('button.btn').textContent === 'Clicked 2'"));

  window_->eval("document.querySelector('button.theme-toggle').click(); return null;");
  ASSERT_TRUE(window_->wait_until("document.documentElement.getAttribute('data-theme') === 'dark'"));

  // A link that leaves the window goes to the default browser; the window stays where it was.
  window_->eval("document.querySelector('a.outside').click(); return null;");
  EXPECT_EQ(e2e::opened_addresses(window_->scratch(), 1), "https://example.com/outside?x=1\n");
  window_->settle();
  // After settling, the marker is still 7, the address is still the app root, and the title and
  // heading are still those of the second page.
  EXPECT_EQ(window_->eval("return [window.marker, location.href, document.title, document.querySelector('h1').textContent];"),
            json::parse(R"([7, "quilora://app/", "Second", "The second page"])"));
}

TEST_F(TreeWindow, APageWhoseProcessDiesIsLoadedAgainWithItsState) {
  window_->eval("document.querySelector('a[href=\"/second\"]').click(); return null;");
  ASSERT_TRUE(window_->wait_until("document.querySelector('h1').textContent === 'The second page'"));
  window_->eval("document.querySelector('button.btn').click(); return null;");
  ASSERT_TRUE(window_->wait_until("document.querySelector('button.btn').textContent === 'Clicked 1'"));

  // Exactly one web process is expected; SIGKILL ends it without warning, so the window has to
  // build a new page.
  const auto web = e2e::descendants_named(window_->pid(), "WebKitWebProces");
  ASSERT_EQ(web.size(), 1u);
  kill(web.front(), SIGKILL);

  // The components kept their state; the new page gets all of it, head included.
  const std::string restored = R"(return document.querySelector('h1')?.textContent === 'The second page' &&
      document.querySelector('button.btn')?.textContent === 'Clicked 1' && document.title === 'Second' &&
      getComputedStyle(document.body).marginTop === '0px';)";
  // Polls up to 300 times, each eval allowed 10 s, with a 100 ms pause after each miss. Optional
  // chaining makes a missing element give false instead of an error, and an eval that throws while
  // the page is swapped simply counts as a miss.
  bool back = false;
  for (int i = 0; i < 300 && !back; ++i) {
    try {
      back = window_->eval(restored, 10s).get<bool>();
    } catch (const std::exception&) {
      // The page is being replaced.
    }
    if (!back) std::this_thread::sleep_for(100ms);
  }
  EXPECT_TRUE(back) << window_->output();
}

TEST(TreeProgram, WithoutADisplayItSaysSoAndEndsWithStatusOne) {
  // Both display variables are removed from the child's environment, and the program must end with
  // status 1 within 30 s.
  const pid_t pid = e2e::spawn_child({.argv = {E2E_TREE_HOST}, .env_overrides = {{"QUILORA_E2E_HOOK_FD", "0"}},
                                      .env_removed = {"DISPLAY", "WAYLAND_DISPLAY"}});
  EXPECT_EQ(e2e::wait_child(pid, 30s), 1);
}

TEST_F(TreeWindow, ClosingTheWindowEndsTheProcessWithStatusZero) {
  // Closing must end the process with status 0 within 30 s; otherwise the output is attached to
  // the failure.
  window_->close();
  EXPECT_EQ(window_->wait_exit(30s), 0) << window_->output();
}

}  // namespace
