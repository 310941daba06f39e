#pragma once
// The window's frame on TestDom against the demo marketplace over loopback HTTP, with stand-in
// pages in the routed area (the real pages are tested on their own): a home page that loads
// listings (and may be held back, to watch the first showing), a product page with state of its
// own, a search page, a sign-in page that sets the sign-in state, a cart page whose render fails,
// and a plain page naming its path (with a Spinner) for every other route.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/src/lib/app_frame.hpp"
#include "frontend/src/theme/theme.hpp"
#include "platform/testing/test_app.hpp"

namespace frame_test {

// The links the frame handed to the outside world.
struct OpenedLinks {
  std::vector<std::string> external;
  std::vector<std::string> downloads;
};

class FrameWindow {
 public:
  struct Options {
    // The home page's load waits until release_home() (to watch the window before its first
    // showing).
    bool hold_home = false;
  };

  FrameWindow() : FrameWindow(Options{}) {}
  explicit FrameWindow(Options options);

  platform::testing::TestDom& dom() { return app_->dom(); }
  platform::reactive::Runtime& runtime() { return app_->runtime(); }
  const OpenedLinks& opened() const { return *opened_; }
  // Every theme the frame handed to the window's chrome, in order.
  const std::vector<quilora::theme::Theme>& window_themes() const { return *window_themes_; }

  void release_home();
  // Pumps the UI loop until the content is in the page; false after 20 s without.
  bool wait_for_first_showing();
  // Clicks and lets the resulting render passes and effects settle.
  void click(std::string_view selector);

 private:
  std::shared_ptr<bool> home_released_;
  std::shared_ptr<OpenedLinks> opened_;
  std::shared_ptr<std::vector<quilora::theme::Theme>> window_themes_;
  std::unique_ptr<platform::testing::TestApp> app_;
};

// The demo marketplace, started once per test process; API_URL points at it before the first
// request of the process.
const std::string& demo_market_url();

}  // namespace frame_test
