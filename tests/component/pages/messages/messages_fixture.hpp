#pragma once
// The messages page in the real frame on TestDom, against the scriptable marketplace, signed in
// as Robin (usr-002) through the session file unless a test says otherwise.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/servers.hpp"

namespace messages_test {

using quilora::mock::CannedResponse;
using quilora::mock::RecordedRequest;

inline constexpr const char* kConversations = "/api/v1/messages/conversations";
inline constexpr const char* kSend = "/api/v1/messages/send";
inline constexpr const char* kSession =
    R"({"token":"tok-robin","user_id":"usr-002","username":"robin","display_name":"Robin Hale","role":"buyer"})";

inline std::string conversation_path(const std::string& encoded_id) {
  return std::string(kConversations) + "/" + encoded_id;
}

class MessagesTest : public ::testing::Test {
 protected:
  // Starts the window at "/", then moves to the messages page.
  void open(bool signed_in = true) {
    if (signed_in) home_.write(home_.auth_file(), kSession);
    app_ = std::make_unique<pages_test::PageApp>();
    app_->go("/account/messages");
    ASSERT_EQ(dom().current_path(), "/account/messages");
  }

  pages_test::PageApp& app() { return *app_; }
  platform::testing::TestDom& dom() { return app_->dom(); }
  quilora::mock::ScriptableServer& server() { return pages_test::scripted_server(); }

  // The requests to the messaging endpoints, in order (the home page's own are left out).
  std::vector<RecordedRequest> message_requests() {
    std::vector<RecordedRequest> out;
    for (auto& request : server().requests()) {
      if (request.path().starts_with("/api/v1/messages")) out.push_back(std::move(request));
    }
    return out;
  }

  pages_test::FreshScript script_;
  pages_test::DataHome home_;
  std::unique_ptr<pages_test::PageApp> app_;
};

}  // namespace messages_test
