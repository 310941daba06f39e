// The program in a real window whose page keeps going wrong: its web process killed again and
// again, or a fault that comes back with every load. The window comes back each time, or says it
// cannot and comes back when asked.

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <string>
#include <thread>

#include "tests/e2e/bench/child_process.hpp"
#include "tests/e2e/bench/demo_window_test.hpp"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

constexpr const char* kHomeTitle = "Quilora - Handmade Art & Crafts Marketplace";
constexpr const char* kPrivacyTitle = "Privacy Policy - Quilora";
constexpr const char* kStopped = "The page stopped and could not be shown again.";

// Off the screen a page counts as shown once it has stayed up this long (30 s in the program).
constexpr auto kOffScreenSettle = 3s;

class PageRecoveryWindow : public e2e::DemoWindowTest {
 protected:
  void SetUp() override {
    DemoWindowTest::SetUp();
    window_env_["QUILORA_E2E_OFF_SCREEN_SETTLE_MS"] =
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(kOffScreenSettle).count());
    open_window(E2E_QUILORA_HOST);
    ASSERT_TRUE(window_->wait_until("document.title === '" + std::string(kHomeTitle) + "'")) << window_->output();
  }

  // A link click in the page moves the window to the page titled `title`.
  bool link_works(const std::string& selector, const std::string& title) {
    click(selector);
    return window_->wait_until("document.title === " + e2e::js_string(title) + " && !document.getElementById('main').hidden");
  }

  json shown() { return window_->request({{"op", "shown"}}); }
  void off_screen(bool off) { window_->request({{"op", "off_screen"}, {"value", off}}); }

  bool notice_shown() {
    for (int attempt = 0; attempt < 600; ++attempt) {
      const json now = shown();
      const auto& texts = now.at("texts");
      if (!now.at("page").get<bool>() && std::find(texts.begin(), texts.end(), kStopped) != texts.end()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
  }

  // How many messages of this kind the pages have posted so far.
  std::size_t said(const std::string& kind) {
    std::size_t n = 0;
    for (const auto& message : window_->request({{"op", "messages"}})) n += message.value("kind", "") == kind ? 1 : 0;
    return n;
  }
  bool wait_until_said(const std::string& kind, std::size_t count) {
    for (int attempt = 0; attempt < 1200; ++attempt) {
      if (said(kind) >= count) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // Kills the web process `times` times, each time `after` the new page said "ready" (the last
  // time, nothing is waited for).
  void kill_after_each_ready(int times, std::chrono::milliseconds after) {
    for (int crash = 1; crash <= times; ++crash) {
      const std::size_t readies = said("ready");
      ASSERT_NO_FATAL_FAILURE(kill_web_processes()) << crash;
      if (crash == times) break;
      ASSERT_TRUE(wait_until_said("ready", readies + 1)) << "crash " << crash << "\n" << window_->output();
      std::this_thread::sleep_for(after);
    }
  }

  void kill_web_processes() {
    const auto web = e2e::descendants_named(window_->pid(), "WebKitWebProces");
    ASSERT_FALSE(web.empty());
    for (pid_t pid : web) kill(pid, SIGKILL);
  }

  std::size_t count_in_output(const std::string& words) {
    const std::string output = window_->output();
    std::size_t n = 0;
    for (auto at = output.find(words); at != std::string::npos; at = output.find(words, at + words.size())) ++n;
    return n;
  }
};

TEST_F(PageRecoveryWindow, EveryCrashOfTheWebProcessIsRecoveredFromHoweverManyThereAre) {
  for (int crash = 1; crash <= 6; ++crash) {
    // Some seconds of ordinary use first: each crash is a fault of its own.
    std::this_thread::sleep_for(2s);
    const bool home = crash % 2 == 1;
    window_->eval("window.marker = 1; return null;");
    ASSERT_NO_FATAL_FAILURE(kill_web_processes()) << crash;

    ASSERT_TRUE(window_->wait_for_new_page("document.title === " + e2e::js_string(home ? kHomeTitle : kPrivacyTitle) +
                                           " && document.querySelector('#main nav.navbar') !== null"))
        << "crash " << crash << "\n" << window_->output();
    EXPECT_TRUE(shown().at("page").get<bool>()) << crash;
    ASSERT_TRUE(home ? link_works("footer a[href=\"/privacy\"]", kPrivacyTitle) : link_works("nav.navbar a.logo", kHomeTitle))
        << "crash " << crash << "\n" << window_->output();
  }
  EXPECT_EQ(count_in_output("not loading the page any more"), 0u) << window_->output();
}

TEST_F(PageRecoveryWindow, APageThatFailsAtEveryLoadGivesWayToAWordAndTryAgainBringsItBack) {
  // From now on every load of the page fails: the calls it is sent cannot be read.
  window_->request({{"op", "spoil_loads"}, {"script", "JSON.parse = () => { throw new SyntaxError('spoiled'); };"}});
  window_->eval("window.marker = 1; __quilora.apply([['set_text', 987654321, 'x']]); return null;");

  ASSERT_TRUE(notice_shown()) << window_->output();
  // The page the fault began in, then three reloads that failed before showing anything.
  EXPECT_EQ(count_in_output("loading the page again"), 3u) << window_->output();
  EXPECT_EQ(count_in_output("not loading the page any more"), 1u) << window_->output();
  // Nothing happens by itself while the word is shown.
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(shown().at("page").get<bool>());
  EXPECT_EQ(count_in_output("loading the page again"), 3u);

  window_->request({{"op", "mend_loads"}});
  window_->request({{"op", "button"}, {"label", "Try again"}});
  ASSERT_TRUE(window_->wait_for_new_page("document.title === '" + std::string(kHomeTitle) +
                         "' && document.querySelectorAll('#main a[href^=\"/listings/\"]').length > 0"))
      << window_->output();
  EXPECT_TRUE(shown().at("page").get<bool>());
  EXPECT_TRUE(link_works("footer a[href=\"/privacy\"]", kPrivacyTitle)) << window_->output();

  // A fresh budget: the same fault once more is recovered from three times again before the word.
  window_->request({{"op", "spoil_loads"}, {"script", "JSON.parse = () => { throw new SyntaxError('spoiled'); };"}});
  window_->eval("__quilora.apply([['set_text', 987654321, 'x']]); return null;");
  ASSERT_TRUE(notice_shown()) << window_->output();
  EXPECT_EQ(count_in_output("loading the page again"), 6u) << window_->output();
}

TEST_F(PageRecoveryWindow, ACallThatCannotRunInAPageThatLivesOnCountsAsItsFailure) {
  // From now on every page's way in throws: each call the window hands over fails, while the web
  // process lives on.
  window_->request({{"op", "spoil_loads"},
                    {"script", "const freeze = Object.freeze; Object.freeze = (o) => {"
                               " if (o && typeof o.receive === 'function') o.receive = () => { throw new Error('spoiled way in'); };"
                               " return freeze(o); };"}});
  window_->eval("__quilora.apply([['set_text', 987654321, 'x']]); return null;");
  ASSERT_TRUE(notice_shown()) << window_->output();
  EXPECT_EQ(count_in_output("a call could not run in the page (Error: spoiled way in); loading the page again"), 2u)
      << window_->output();
  EXPECT_EQ(count_in_output("a call could not run in the page (Error: spoiled way in); not loading the page any more"), 1u)
      << window_->output();
}

TEST_F(PageRecoveryWindow, OneCrashIsOneReloadAlsoWhileACallToTheReloadedPageIsOnItsWay) {
  ASSERT_TRUE(wait_until_said("shown", 1)) << window_->output();
  // Every new page keeps its web process busy right after it said "ready", as a long page laying
  // out its content does: the calls the window sends it then are still on their way.
  window_->request({{"op", "spoil_loads"},
                    {"script", "document.addEventListener('DOMContentLoaded', () => {"
                               " const end = Date.now() + 5000; while (Date.now() < end) {} });"}});
  // The busy page answers no script; it is left alone until it dies.
  ASSERT_NO_FATAL_FAILURE(kill_after_each_ready(3, 500ms));

  ASSERT_TRUE(window_->wait_for_new_page("document.title === " + e2e::js_string(kHomeTitle) +
                                         " && document.querySelector('#main nav.navbar') !== null"))
      << window_->output();
  EXPECT_TRUE(link_works("footer a[href=\"/privacy\"]", kPrivacyTitle)) << window_->output();
  EXPECT_EQ(count_in_output("loading the page again"), 3u) << window_->output();
  EXPECT_EQ(count_in_output("asking for it again"), 0u) << window_->output();
  EXPECT_EQ(count_in_output("not loading the page any more"), 0u) << window_->output();
}

TEST_F(PageRecoveryWindow, AStopAfterThePageLoadedAgainReachedItsProcessIsThatPagesOwnFailure) {
  // A call fails in the live page, which is loaded again in the same process.
  const std::size_t readies = said("ready");
  window_->eval("__quilora.apply([['set_text', 987654321, 'x']]); return null;");
  ASSERT_TRUE(wait_until_said("ready", readies + 1)) << window_->output();
  window_->eval("window.marker = 1; return null;");
  kill_web_processes();
  ASSERT_TRUE(window_->wait_for_new_page("document.querySelector('#main nav.navbar') !== null")) << window_->output();
  EXPECT_EQ(count_in_output("loading the page again"), 2u) << window_->output();
  EXPECT_EQ(count_in_output("asking for it again"), 0u) << window_->output();
}

TEST_F(PageRecoveryWindow, OffTheScreenCrashesSomeSecondsApartAreRecoveredFromAndOnesAtEveryLoadEndInTheWord) {
  ASSERT_TRUE(wait_until_said("shown", 1)) << window_->output();
  off_screen(true);
  // Each new page, which gets no frames and so never says "shown", stays up a while.
  ASSERT_NO_FATAL_FAILURE(kill_after_each_ready(4, kOffScreenSettle + 1s));
  ASSERT_TRUE(wait_until_said("ready", 5)) << window_->output();
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(said("shown"), 1u);
  EXPECT_EQ(count_in_output("loading the page again"), 4u) << window_->output();
  EXPECT_EQ(count_in_output("not loading the page any more"), 0u) << window_->output();

  // Back on the screen, the page is there, says "shown" and works.
  off_screen(false);
  EXPECT_TRUE(wait_until_said("shown", 2)) << window_->output();
  EXPECT_TRUE(shown().at("page").get<bool>());
  ASSERT_TRUE(link_works("footer a[href=\"/privacy\"]", kPrivacyTitle)) << window_->output();

  // Off the screen again, a fault that comes back a second after every load: three reloads, then
  // the word, which is there when the window comes back.
  off_screen(true);
  ASSERT_NO_FATAL_FAILURE(kill_after_each_ready(4, 1s));
  off_screen(false);
  ASSERT_TRUE(notice_shown()) << window_->output();
  EXPECT_EQ(count_in_output("loading the page again"), 7u) << window_->output();
  EXPECT_EQ(count_in_output("not loading the page any more"), 1u) << window_->output();
}

TEST_F(PageRecoveryWindow, APageWhoseContentNeverReachesTheScreenAndWhoseProcessDiesAtEveryLoadGivesUp) {
  ASSERT_TRUE(wait_until_said("shown", 1)) << window_->output();
  // From now on the content applies but is never laid out on the screen.
  window_->request({{"op", "spoil_loads"}, {"style", "#main { display: none !important; }"}});
  for (int crash = 1; crash <= 4; ++crash) {
    window_->eval("window.marker = 1; return null;");
    kill_web_processes();
    if (crash == 4) break;
    // The new page has applied its content, and had time to say "shown" were that all it took.
    ASSERT_TRUE(window_->wait_for_new_page("document.querySelector('#main nav.navbar') !== null"))
        << "crash " << crash << "\n" << window_->output();
    window_->settle();
    std::this_thread::sleep_for(500ms);
  }
  ASSERT_TRUE(notice_shown()) << window_->output();
  EXPECT_EQ(count_in_output("loading the page again"), 3u) << window_->output();
  EXPECT_EQ(count_in_output("not loading the page any more"), 1u) << window_->output();
  EXPECT_EQ(said("shown"), 1u);

  window_->request({{"op", "mend_loads"}});
  window_->request({{"op", "button"}, {"label", "Try again"}});
  ASSERT_TRUE(window_->wait_for_new_page("document.title === '" + std::string(kHomeTitle) +
                                         "' && document.querySelectorAll('#main a[href^=\"/listings/\"]').length > 0"))
      << window_->output();
  EXPECT_TRUE(wait_until_said("shown", 2)) << window_->output();
  EXPECT_TRUE(link_works("footer a[href=\"/privacy\"]", kPrivacyTitle)) << window_->output();
}

}  // namespace
