#pragma once
// One scriptable server per test process, named by API_URL before the first call (the base
// address is fixed at the first request of a process). Each test starts from a clean script.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/async/block_on.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

namespace quilora::api::testing {

inline quilora::mock::ScriptableServer& shared_server() {
  static auto server = [] {
    auto s = std::make_unique<quilora::mock::ScriptableServer>();
    ::setenv("API_URL", s->base_url().c_str(), 1);
    return s;
  }();
  return *server;
}

class ApiTest : public ::testing::Test {
 protected:
  void SetUp() override { server().reset(); }
  quilora::mock::ScriptableServer& server() { return shared_server(); }
  std::string base() { return server().base_url(); }
};

using platform::async::block_on;

}  // namespace quilora::api::testing
