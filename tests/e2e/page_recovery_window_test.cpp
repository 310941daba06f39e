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

class PageRecoveryWindow : public e2e::DemoWindowTest {
 protected:
  void SetUp() override {
    DemoWindowTest::SetUp();
    open_window(E2E_QUILORA_HOST);
    ASSERT_TRUE(window_->wait_until("document.title === '" + std::string(kHomeTitle) + "'")) << window_->output();
  }

  // A link click in the page moves the window to the page titled `title`.
  bool link_works(const std::string& selector, const std::string& title) {
    click(selector);
    return window_->wait_until("document.title === " + e2e::js_string(title) + " && !document.getElementById('main').hidden");
  }

  json shown() { return window_->request({{"op", "shown"}}); }

  bool notice_shown() {
    for (int attempt = 0; attempt < 600; ++attempt) {
      const json now = shown();
      const auto& texts = now.at("texts");
      if (!now.at("page").get<bool>() && std::find(texts.begin(), texts.end(), kStopped) != texts.end()) return true;
      std::this_thread::sleep_for(100ms);
    }
    return false;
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
    const auto web = e2e::descendants_named(window_->pid(), "WebKitWebProces");
    ASSERT_FALSE(web.empty()) << crash;
    for (pid_t pid : web) kill(pid, SIGKILL);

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

}  // namespace
