#pragma once
// One marketplace per test process, named by API_URL before the first request (the base address
// is fixed at the first request of a process).

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "tools/mock_marketplace/demo/demo_server.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

namespace pages_test {

inline quilora::mock::ScriptableServer& scripted_server() {
  static auto server = [] {
    auto s = std::make_unique<quilora::mock::ScriptableServer>();
    ::setenv("API_URL", s->base_url().c_str(), 1);
    return s;
  }();
  return *server;
}

// A fixture member declared before the frame: the server is named before the frame's first
// request, and every test starts from an empty script.
struct FreshScript {
  FreshScript() { scripted_server().reset(); }
};

inline quilora::mock::DemoMarketplace& demo_server() {
  static auto server = [] {
    auto s = std::make_unique<quilora::mock::DemoMarketplace>();
    auto started = s->start();
    if (!started) throw std::runtime_error("demo marketplace: " + started.error());
    ::setenv("API_URL", s->base_url().c_str(), 1);
    return s;
  }();
  return *server;
}

}  // namespace pages_test
