#pragma once
// A component tree mounted on a TestDom, page ready, settled: the usual start of a
// component test.

#include <functional>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/element.hpp"
#include "platform/reactive/runtime.hpp"
#include "platform/testing/test_dom.hpp"

namespace platform::testing {

class TestApp {
 public:
  // `setup` runs before mounting (root contexts, for instance).
  explicit TestApp(reactive::Element root, const std::function<void(reactive::Runtime&)>& setup = {})
      : runtime_(dom_) {
    dom_.connect(runtime_);
    if (setup) setup(runtime_);
    runtime_.mount(std::move(root));
    runtime_.page_ready();
    platform::async::run_until_idle();
  }

  TestDom& dom() noexcept { return dom_; }
  reactive::Runtime& runtime() noexcept { return runtime_; }

 private:
  TestDom dom_;  // outlives the runtime
  reactive::Runtime runtime_;
};

}  // namespace platform::testing
