#pragma once
// The window's content on a TestDom: the real frame (navigation bar, routed pages through the
// real dispatch, footer) over a fresh temporary data folder, with a way to move the router.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "frontend/src/lib/app_frame.hpp"
#include "frontend/src/lib/dispatch/render_route.hpp"
#include "platform/async/ui_loop.hpp"
#include "platform/reactive/runtime.hpp"
#include "platform/router/router.hpp"
#include "platform/testing/test_dom.hpp"
#include "tests/support/data_home.hpp"

namespace pages_test {

// XDG_DATA_HOME points at a new empty folder for the test's life.
class DataHome : public test_support::DataHome {
 public:
  std::optional<std::string> auth_text() const { return read(auth_file()); }
  unsigned auth_mode() const { return mode(auth_file()); }
};

class PageApp {
 public:
  enum class Start { Settled, Unsettled };

  // Settled: returns once the first page's loads have ended. Unsettled: returns right after
  // the page reported ready, so the test can watch the first load pending.
  explicit PageApp(Start start = Start::Settled) : runtime_(dom_) {
    dom_.connect(runtime_);
    auto navigator = navigator_;
    quilora::app::AppConfig config{
        .render_page =
            [navigator](const quilora::Route& route) {
              // Called while the routed area renders, so the router's context is at hand.
              *navigator = platform::router::use_navigator();
              return quilora::dispatch::render_route(route);
            },
        .links = {},
    };
    runtime_.mount(platform::reactive::component(quilora::app::AppFrame, std::move(config)));
    runtime_.page_ready();
    if (start == Start::Settled) platform::async::run_until_idle();
  }

  platform::testing::TestDom& dom() { return dom_; }

  // Pushes a path onto the router's history, as a click on an in-window link does.
  void go(const std::string& path) {
    if (!*navigator_) throw std::logic_error("the router has not rendered yet");
    (*navigator_)->push(path);
    platform::async::run_until_idle();
  }

  // The same without waiting: the new page's first load is still in flight on return.
  void go_unsettled(const std::string& path) {
    if (!*navigator_) throw std::logic_error("the router has not rendered yet");
    (*navigator_)->push(path);
  }

  void settle() { platform::async::run_until_idle(); }

  // A click or typing, then whatever it started until the loop is idle.
  void click(const std::string& selector) {
    dom_.click(selector);
    settle();
  }
  void type(const std::string& selector, const std::string& text) {
    dom_.input(selector, text);
    settle();
  }

  // Signs in through the sign-in page's form and waits for the answer.
  void sign_in(const std::string& email, const std::string& password) {
    go("/login");
    dom_.input("#login-email", email);
    dom_.input("#login-password", password);
    click("button[type=\"submit\"]");
  }

 private:
  platform::testing::TestDom dom_;  // outlives the runtime
  platform::reactive::Runtime runtime_;
  std::shared_ptr<std::optional<platform::router::Navigator>> navigator_ =
      std::make_shared<std::optional<platform::router::Navigator>>();
};

}  // namespace pages_test
