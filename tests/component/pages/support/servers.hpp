#pragma once
// One marketplace per test process, named by API_URL before the first request (the base address
// is fixed at the first request of a process).

#include "tests/support/api_servers.hpp"

namespace pages_test {

inline quilora::mock::ScriptableServer& scripted_server() {
  return test_support::scripted_api_server();
}

// A fixture member declared before the frame: the server is named before the frame's first
// request, and every test starts from an empty script.
struct FreshScript {
  FreshScript() { scripted_server().reset(); }
};

inline quilora::mock::DemoMarketplace& demo_server() { return test_support::demo_api_server(); }

}  // namespace pages_test
