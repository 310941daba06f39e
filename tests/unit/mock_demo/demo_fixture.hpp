#pragma once
// A fresh demo marketplace per test on a system-chosen loopback port, and a tiny JSON client.

#include <set>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "tools/mock_marketplace/demo/demo_server.hpp"

namespace quilora::mock::testing {

// A failed connection yields status 0 with a null body.
struct Answer {
  int status = 0;
  nlohmann::json body;  // discarded when the answer was not JSON
  std::string raw;
  httplib::Headers headers;
};

inline std::set<std::string> keys_of(const nlohmann::json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

class DemoMarketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto port = market_.start("127.0.0.1", 0);
    ASSERT_TRUE(port.has_value()) << port.error();
    port_ = *port;
  }
  void TearDown() override { market_.stop(); }

  // No client is shared between calls, so tests may call this from several threads at once.
  Answer call(const std::string& method, const std::string& path, const std::string& body = {},
              const std::string& token = {}) {
    httplib::Client client("127.0.0.1", port_);
    // Five-second limits turn a hung server into a test failure instead of a stalled test.
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    httplib::Request request;
    request.method = method;
    request.path = path;
    if (!token.empty()) request.set_header("Authorization", "Bearer " + token);
    // An empty body sends no Content-Type, which lets tests send truly empty requests.
    if (!body.empty()) {
      request.body = body;
      request.set_header("Content-Type", "application/json");
    }
    auto result = client.send(request);
    if (!result) {
      ADD_FAILURE() << method << " " << path << ": " << httplib::to_string(result.error());
      return {};
    }
    // Parsing with exceptions off yields a discarded value on bad JSON, so the raw text is kept
    // for failure messages.
    return {result->status, nlohmann::json::parse(result->body, nullptr, false), result->body,
            result->headers};
  }

  Answer get(const std::string& path, const std::string& token = {}) {
    return call("GET", path, {}, token);
  }
  Answer post(const std::string& path, const nlohmann::json& body, const std::string& token = {}) {
    // Even json::object() dumps as "{}", so post always sends a body.
    return call("POST", path, body.dump(), token);
  }

  std::string login(const std::string& email, const std::string& password) {
    Answer answer = post("/api/v1/auth/login", {{"email", email}, {"password", password}});
    EXPECT_EQ(answer.status, 200) << answer.raw;
    // An answer without a token field gives an empty string.
    return answer.body.value("token", "");
  }
  std::string login_buyer() { return login("buyer@quilora.test", passwords_.buyer); }
  std::string login_seller() { return login("mira@quilora.test", passwords_.seller); }
  std::string login_admin() { return login("admin@quilora.test", passwords_.admin); }

  DemoPasswords passwords_;
  DemoMarketplace market_{passwords_};
  int port_ = 0;
};

}  // namespace quilora::mock::testing
