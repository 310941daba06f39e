#pragma once
// A window test's fixture: the demo marketplace in process and the real program against it, with
// a PageDriver on its window. Header only: its users link gtest and mock_demo
// (tests/support/e2e_host_test.cmake does).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tests/e2e/bench/page_driver.hpp"
#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"

namespace e2e {

class DemoWindowTest : public ::testing::Test, protected PageDriver {
 protected:
  void SetUp() override {
    const auto port = market_.start("127.0.0.1", 0);
    ASSERT_TRUE(port) << port.error();
  }
  void TearDown() override {
    window_.reset();
    market_.stop();
  }

  // Starts the program against the marketplace and waits for its navigation bar.
  void open_window(const std::filesystem::path& executable,
                   std::function<void(const std::filesystem::path&)> prepare = {}) {
    auto env = window_env_;
    env["API_URL"] = market_.base_url();
    window_ = std::make_unique<WindowProcess>(WindowProcessOptions{
        .executable = executable,
        .env = std::move(env),
        .prepare = std::move(prepare),
    });
    drive(*window_);
    ASSERT_TRUE(shows("#main nav.navbar", 60s)) << window_->output();
  }

  quilora::mock::DemoMarketplace market_;
  std::map<std::string, std::string> window_env_;  // more variables for the program
  std::unique_ptr<WindowProcess> window_;
};

}  // namespace e2e
