// The window's frame in the real program against the demo marketplace: the home page at start,
// the dark theme surviving a restart, switching the language, and moving away by a footer link
// and back home by the logo.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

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

// Each test gets its own demo marketplace and its own empty data folder, passed as XDG_DATA_HOME,
// so a saved theme does not carry over between tests.
class WindowFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Port 0 lets the system choose a free port; base_url() is what the program later receives as
    // API_URL.
    const auto port = market_.start("127.0.0.1", 0);
    ASSERT_TRUE(port) << port.error();
    std::string pattern = (fs::temp_directory_path() / "quilora-frame-e2e-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX inside pattern, so afterwards pattern holds the created folder's
    // path; a null return fails the test before anything starts.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    data_home_ = pattern;
  }
  void TearDown() override {
    // The window is released before the marketplace it talks to is stopped and before its data
    // folder is removed.
    window_.reset();
    market_.stop();
    std::error_code ignored;
    // The error code is ignored so a cleanup failure does not change the test's result.
    fs::remove_all(data_home_, ignored);
  }

  // Starts the program with a data folder that outlives it, so a second start is a restart.
  void start() {
    window_ = std::make_unique<WindowProcess>(e2e::WindowProcessOptions{
        .executable = E2E_QUILORA_HOST,
        .env = {{"API_URL", market_.base_url()}, {"XDG_DATA_HOME", data_home_.string()}},
    });
    // The navbar appearing is taken as the sign the page has rendered; on failure the program's
    // output is attached to the message.
    ASSERT_TRUE(window_->wait_until("document.querySelector('#main nav.navbar') !== null", 60s))
        << window_->output();
  }
  void restart() {
    // The old process must exit with code 0 within 30 s before a new one starts on the same data
    // folder.
    window_->close();
    ASSERT_EQ(window_->wait_exit(30s), 0) << window_->output();
    window_.reset();
    start();
  }

  void click(const std::string& selector) {
    window_->eval("document.querySelector(" + js_string(selector) + ").click(); return null;");
  }
  bool shows(const std::string& selector, const std::string& text) {
    // `|| {}` turns a missing element into an object whose textContent is undefined, so the
    // expression is false instead of throwing.
    return window_->wait_until("(document.querySelector(" + js_string(selector) +
                               ") || {}).textContent === " + js_string(text));
  }
  bool at_home() { return window_->wait_until("document.querySelector('#main section.hero') !== null"); }
  bool theme_is(const std::string& theme) {
    return window_->wait_until("document.documentElement.getAttribute('data-theme') === " +
                               js_string(theme));
  }
  std::optional<std::string> theme_file() const {
    // The theme the program saved under the data folder; std::nullopt while the file does not
    // exist, so a comparison with "light" fails instead of reading garbage.
    std::ifstream in(data_home_ / "quilora" / "theme", std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The mean brightness (0 to 255) of the window's menu bar, read from a snapshot.
  double menu_bar_brightness() {
    window_->settle();
    // The snapshot lives in the data folder and is removed with it in TearDown.
    const fs::path png = data_home_ / "snapshot.png";
    window_->snapshot(png);
    GdkPixbuf* pixels = gdk_pixbuf_new_from_file(png.c_str(), nullptr);
    if (pixels == nullptr) return -1;
    const int channels = gdk_pixbuf_get_n_channels(pixels);
    const int stride = gdk_pixbuf_get_rowstride(pixels);
    const guchar* data = gdk_pixbuf_read_pixels(pixels);
    double sum = 0;
    int count = 0;
    // A strip right of the menu titles, inside the bar.
    for (int y = 4; y < 16; ++y) {
      for (int x = 300; x < 600; ++x) {
        // Rows are stride bytes apart, which may exceed width times channels; only the first three
        // channels are averaged, so RGB and RGBA snapshots both work.
        const guchar* p = data + y * stride + x * channels;
        sum += (p[0] + p[1] + p[2]) / 3.0;
        ++count;
      }
    }
    g_object_unref(pixels);
    return sum / count;
  }

  quilora::mock::DemoMarketplace market_;
  fs::path data_home_;
  std::unique_ptr<WindowProcess> window_;
};

TEST_F(WindowFrame, StartsOnTheHomePageAndKeepsTheDarkThemeAcrossARestart) {
  start();
  ASSERT_TRUE(at_home()) << window_->output();
  // After the update banner, when one is shown.
  EXPECT_EQ(window_->eval("return [...document.getElementById('main').children]"
                          ".filter(e => !e.classList.contains('update-banner'))"
                          ".map(e => e.tagName.toLowerCase() + '.' + e.className);"),
            nlohmann::json::parse(
                R"(["nav.navbar", "main.", "footer.site-footer", "div.cookie-consent"])"));
  // A fresh data folder starts light, and the program has already written "light" to its theme
  // file.
  ASSERT_TRUE(theme_is("light"));
  EXPECT_EQ(theme_file(), "light");

  click("button.theme-toggle");
  ASSERT_TRUE(theme_is("dark"));
  EXPECT_EQ(theme_file(), "dark");
  // The toggle's own markup is checked as well as the attribute: a circle appears inside it in
  // dark mode.
  EXPECT_TRUE(window_->wait_until("document.querySelector('button.theme-toggle circle') !== null"));

  restart();
  EXPECT_TRUE(theme_is("dark"));
  EXPECT_TRUE(window_->wait_until("document.querySelector('button.theme-toggle circle') !== null"));
  EXPECT_EQ(theme_file(), "dark");
}

TEST_F(WindowFrame, TheMenuBarFollowsTheThemeAtStartAndOnEveryToggle) {
  start();
  ASSERT_TRUE(theme_is("light"));
  // The two thresholds leave a gap from 96 to 160, so a bar of middling brightness fails both the
  // light and the dark checks.
  EXPECT_GT(menu_bar_brightness(), 160) << "light at start";

  click("button.theme-toggle");
  ASSERT_TRUE(theme_is("dark"));
  EXPECT_LT(menu_bar_brightness(), 96) << "dark after a toggle";

  restart();
  ASSERT_TRUE(theme_is("dark"));
  EXPECT_LT(menu_bar_brightness(), 96) << "dark at start";
  click("button.theme-toggle");
  ASSERT_TRUE(theme_is("light"));
  EXPECT_GT(menu_bar_brightness(), 160) << "light again";
}

TEST_F(WindowFrame, SwitchingTheLanguageChangesTheChromeUntilTheNextStart) {
  start();
  // The JA button is picked by its aria-label; the checks below cover texts in the nav and footer
  // and the data-locale both carry.
  click(".locale-switcher button[aria-label=\"Switch language to 🇯🇵 JA\"]");
  ASSERT_TRUE(shows("nav.navbar a[href=\"/login\"]", "ログイン"));
  EXPECT_TRUE(shows("nav.navbar a[href=\"/register\"]", "登録"));
  EXPECT_TRUE(window_->wait_until(
      "document.querySelector('footer.site-footer').dataset.locale === 'ja' && "
      "document.querySelector('nav.navbar').dataset.locale === 'ja'"));
  EXPECT_TRUE(shows("footer .footer-heading-sm", "ブラウズ"));
  EXPECT_TRUE(shows(".locale-switcher .locale-active", "🇯🇵 JA"));

  // The language is not saved: after a restart the chrome is back in English with EN active.
  restart();
  EXPECT_TRUE(shows("nav.navbar a[href=\"/login\"]", "Sign In"));
  EXPECT_TRUE(shows(".locale-switcher .locale-active", "🇬🇧 EN"));
}

TEST_F(WindowFrame, AFooterLinkLeadsAwayAndTheLogoBackHome) {
  start();
  ASSERT_TRUE(at_home());
  click("footer a[href=\"/terms\"]");
  ASSERT_TRUE(window_->wait_until("document.title === 'Terms of Service - Quilora'"));
  EXPECT_TRUE(window_->wait_until("document.querySelector('#main section.hero') === null"));
  EXPECT_TRUE(window_->wait_until("document.querySelector('#main footer.site-footer') !== null"));

  // A link to "#" must leave the page in place, so the title is expected unchanged.
  click("footer a[href=\"#\"]");  // leads nowhere
  EXPECT_TRUE(window_->wait_until("document.title === 'Terms of Service - Quilora'"));

  // Clicking the inner span means the click reaches the logo link by bubbling, not on the anchor
  // itself.
  click("nav.navbar a.logo span.logo-primary");
  ASSERT_TRUE(at_home());
  EXPECT_TRUE(window_->wait_until("document.title === 'Quilora - Handmade Art & Crafts Marketplace'"));

  // Dismissing the cookie bar must remove it from the DOM, not just hide it.
  click(".cookie-consent button.btn-outline-sm");
  EXPECT_TRUE(window_->wait_until("document.querySelector('.cookie-consent') === null"));
}

}  // namespace
