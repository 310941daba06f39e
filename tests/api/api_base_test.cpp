// API_URL is read once per process, so each case runs in a fresh child process.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "frontend/src/api/api.hpp"
#include "platform/async/block_on.hpp"
#include "tests/support/closed_port.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

namespace quilora::api {
namespace {

using mock::CannedResponse;
using mock::ScriptableServer;
using platform::async::block_on;

// Blocks on one categories request and gives its error message, or "<success>", so every outcome
// compares as text.
std::string categories_error() {
  auto r = block_on(get_categories());
  return r ? "<success>" : r.error().message;
}

// Ends the child: 0 when every check held, else 1 with the first failure on stderr.
[[noreturn]] void finish(const std::vector<std::pair<std::string, std::string>>& checks) {
  for (const auto& [got, expected] : checks) {
    if (got != expected) {
      std::fprintf(stderr, "got \"%s\", expected \"%s\"\n", got.c_str(), expected.c_str());
      // _Exit ends the child without running destructors or exit handlers, so only the exit code
      // and stderr reach EXPECT_EXIT.
      std::_Exit(1);
    }
  }
  std::_Exit(0);
}

// Scenarios, each run in a child process.

[[noreturn]] void default_when_unset() {
  ::unsetenv("API_URL");
  // Eight threads read the base at the same time; every one must see the default, so the one-time
  // read must hold when first use is concurrent.
  std::vector<std::string> seen(8);
  std::vector<std::thread> threads;
  for (auto& s : seen) threads.emplace_back([&s] { s = api_base(); });
  for (auto& t : threads) t.join();
  std::vector<std::pair<std::string, std::string>> checks;
  for (const auto& s : seen) checks.emplace_back(s, "http://127.0.0.1:3000");
  finish(checks);
}

[[noreturn]] void default_when_not_utf8() {
  ::setenv("API_URL", "http://bad\xFF/", 1);
  // The 0xFF byte makes the value not UTF-8; the expected result is the default base rather than a
  // failure.
  finish({{api_base(), "http://127.0.0.1:3000"}});
}

[[noreturn]] void empty_base() {
  ::setenv("API_URL", "", 1);
  // An empty base fails while building, as a bare "builder error" with no URL in the text.
  finish({{categories_error(), "builder error"}});
}

[[noreturn]] void ftp_base() {
  ScriptableServer server;
  const std::string url = "ftp://127.0.0.1:" + std::to_string(server.port());
  ::setenv("API_URL", url.c_str(), 1);
  // The foreign scheme is refused before sending, so the server listening on that very port must
  // count zero requests.
  finish({{categories_error(), "builder error for url (" + url + "/api/v1/categories)"},
          {std::to_string(server.request_count()), "0"}});
}

[[noreturn]] void prefix_base() {
  ScriptableServer server;
  server.otherwise(CannedResponse::json(200, "[]"));
  ::setenv("API_URL", (server.base_url() + "/shop/").c_str(), 1);
  (void)categories_error();
  const auto reqs = server.requests();
  // The base's trailing slash is kept and the path appended after it, giving "//"; the empty check
  // avoids indexing an empty list.
  finish({{reqs.empty() ? "" : reqs[0].target, "/shop//api/v1/categories"}});
}

[[noreturn]] void read_once() {
  ScriptableServer first, second;
  first.otherwise(CannedResponse::json(200, "[]"));
  second.otherwise(CannedResponse::json(200, "[]"));
  ::setenv("API_URL", first.base_url().c_str(), 1);
  (void)categories_error();
  ::setenv("API_URL", second.base_url().c_str(), 1);
  (void)categories_error();
  // The second setenv comes after the first request, so both requests still reach the first server
  // and none reach the second.
  finish({{std::to_string(first.request_count()), "2"},
          {std::to_string(second.request_count()), "0"}});
}

[[noreturn]] void refused() {
  const std::string url = "http://127.0.0.1:" + std::to_string(test_support::closed_port());
  ::setenv("API_URL", url.c_str(), 1);
  // closed_port gives a port nothing listens on; the connection error must name the whole request
  // URL.
  finish({{categories_error(),
           "error sending request for url (" + url + "/api/v1/categories)"}});
}

class ApiBase : public ::testing::Test {
 protected:
  // The threadsafe style runs each EXPECT_EXIT in a freshly executed child, so every scenario
  // starts before API_URL has been read.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ApiBase, DefaultsWhenUnsetOrNotUtf8AndInitialisesOnceAcrossThreads) {
  EXPECT_EXIT(default_when_unset(), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(default_when_not_utf8(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ApiBase, EmptyOrForeignSchemeBasesFailBeforeSending) {
  EXPECT_EXIT(empty_base(), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(ftp_base(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ApiBase, IsAPrefixTakenVerbatim) {
  EXPECT_EXIT(prefix_base(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ApiBase, IsReadOnlyAtTheFirstRequest) {
  EXPECT_EXIT(read_once(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ApiBase, ARefusedConnectionNamesTheUrl) {
  EXPECT_EXIT(refused(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace quilora::api
