// What a user of the real window relies on from the runtime: typing fast into a controlled field
// loses nothing, a field's text survives a trip through a loading page, and a new page opens at
// its top.

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/bench/demo_window_test.hpp"

using e2e::js_string;
using namespace std::chrono_literals;

namespace {

class RuntimeWindow : public e2e::DemoWindowTest {
 protected:
  void SetUp() override {
    DemoWindowTest::SetUp();
    open_window(E2E_QUILORA_HOST);
    ASSERT_TRUE(at_home()) << window_->output();
  }

  bool at_home() {
    return window_->wait_until("document.querySelector('#main section.hero') !== null && "
                               "!document.getElementById('main').hidden", 60s);
  }
  bool at_login() {
    return window_->wait_until("document.querySelector('#login-email') !== null && "
                               "!document.getElementById('main').hidden");
  }
};

TEST_F(RuntimeWindow, ThirtyKeysTwentyMillisecondsApartAllReachTheSignInField) {
  click("nav.navbar a[href=\"/login\"]");
  ASSERT_TRUE(at_login());
  const std::string text = "buyer-typing-fast@quilora.test";
  ASSERT_EQ(text.size(), 30u);
  // Each key: the field's text grows by one character and the page sends its input event, as a
  // keystroke does; the program's answers arrive meanwhile, on the page's animation frames.
  window_->eval("const field = document.querySelector('#login-email');"
                "field.focus();"
                "for (const key of " + js_string(text) + ") {"
                "  field.value = field.value + key;"
                "  field.dispatchEvent(new InputEvent('input', {bubbles: true, data: key}));"
                "  await new Promise((done) => setTimeout(done, 20));"
                "}"
                "return null;");
  window_->settle();
  EXPECT_TRUE(window_->wait_until("document.querySelector('#login-email').value === " + js_string(text), 5s))
      << window_->eval("return document.querySelector('#login-email').value;");
  window_->settle();
  EXPECT_EQ(window_->eval("return document.querySelector('#login-email').value;"), text);
}

TEST_F(RuntimeWindow, TheSearchBoxKeepsItsTextThroughALoadingPageAndBack) {
  click("nav.navbar a[href=\"/login\"]");
  ASSERT_TRUE(at_login());
  window_->eval("const box = document.querySelector('input.search-input');"
                "box.__typedHere = true;"
                "box.value = 'vase';"
                "box.dispatchEvent(new Event('input', {bubbles: true}));"
                "return null;");
  click("nav.navbar a.logo");  // the home page loads its listings: the window waits, hidden
  ASSERT_TRUE(at_home());
  // The very field that was typed into, with its text: what it shows is what it submits.
  EXPECT_EQ(window_->eval("const box = document.querySelector('input.search-input');"
                          "return [box.__typedHere === true, box.value];"),
            nlohmann::json::parse(R"([true, "vase"])"));

  click("nav.navbar a[href=\"/login\"]");
  ASSERT_TRUE(at_login());
  EXPECT_EQ(window_->eval("return document.querySelector('input.search-input').value;"), "vase");
}

TEST_F(RuntimeWindow, ANewPageOpensAtItsTop) {
  // Scrolled part-way down a page, with room below: the next page is long enough to keep it.
  const auto scroll_down = [&] {
    window_->eval("window.scrollTo(0, 400); return null;");
    return window_->wait_until("window.scrollY === 400");
  };
  ASSERT_TRUE(scroll_down()) << window_->eval("return document.documentElement.scrollHeight;");
  click("footer a[href=\"/terms\"]");
  ASSERT_TRUE(window_->wait_until("document.title === 'Terms of Service - Quilora'"));
  window_->settle();
  ASSERT_GT(window_->eval("return document.documentElement.scrollHeight - window.innerHeight;").get<int>(), 400);
  EXPECT_EQ(window_->eval("return window.scrollY;"), 0);

  // To the privacy page, and back to a page that loads first: at their tops as well.
  ASSERT_TRUE(scroll_down());
  click("footer a[href=\"/privacy\"]");
  ASSERT_TRUE(window_->wait_until("document.title === 'Privacy Policy - Quilora'"));
  window_->settle();
  EXPECT_EQ(window_->eval("return window.scrollY;"), 0);
  ASSERT_TRUE(scroll_down());
  click("nav.navbar a.logo");
  ASSERT_TRUE(at_home());
  window_->settle();
  EXPECT_EQ(window_->eval("return window.scrollY;"), 0);
}

}  // namespace
