#pragma once
// The marketplace a test process talks to. The app reads API_URL once, at its first request, so
// each server is made once per process and named by API_URL as soon as it exists; a process
// uses one of the two.

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/mock_marketplace/demo/demo_server.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

namespace test_support {

// Answers what each test scripts; tests reset it between cases.
inline quilora::mock::ScriptableServer& scripted_api_server() {
  static auto server = [] {
    auto s = std::make_unique<quilora::mock::ScriptableServer>();
    ::setenv("API_URL", s->base_url().c_str(), 1);
    return s;
  }();
  return *server;
}

// The stateful demo marketplace (real accounts and sign-in), started at the first call.
inline quilora::mock::DemoMarketplace& demo_api_server() {
  static auto server = [] {
    auto s = std::make_unique<quilora::mock::DemoMarketplace>();
    auto started = s->start();
    if (!started) throw std::runtime_error("demo marketplace: " + started.error());
    ::setenv("API_URL", s->base_url().c_str(), 1);
    return s;
  }();
  return *server;
}

}  // namespace test_support
