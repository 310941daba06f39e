#pragma once
// One scriptable server per test process, named by API_URL before the first call (the base
// address is fixed at the first request of a process). Each test starts from a clean script.

#include <gtest/gtest.h>

#include <string>

#include "platform/async/block_on.hpp"
#include "tests/support/api_servers.hpp"

namespace quilora::api::testing {

inline quilora::mock::ScriptableServer& shared_server() {
  return test_support::scripted_api_server();
}

class ApiTest : public ::testing::Test {
 protected:
  void SetUp() override { server().reset(); }
  quilora::mock::ScriptableServer& server() { return shared_server(); }
  std::string base() { return server().base_url(); }
};

using platform::async::block_on;

}  // namespace quilora::api::testing
