#pragma once
// A frame on TestDom against the scriptable marketplace, signed in or not.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/servers.hpp"

namespace purchase_test {

using Attrs = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* kToken = "tok-robin";

class ScriptedPage : public ::testing::Test {
 protected:
  // Starts the window at "/" (whose load the empty script fails), then opens `path`.
  void open(const std::string& path, bool signed_in) {
    if (signed_in) {
      home_.write(home_.auth_file(),
                  std::string(R"({"token":")") + kToken +
                      R"(","user_id":"usr-002","username":"robin","display_name":"Robin Hale","role":"buyer"})");
    }
    app_ = std::make_unique<pages_test::PageApp>();
    app_->go(path);
  }

  pages_test::PageApp& app() { return *app_; }
  platform::testing::TestDom& dom() { return app_->dom(); }
  quilora::mock::ScriptableServer& server() { return pages_test::scripted_server(); }

  // The head below the frame's stylesheet link, attribute lists in order.
  std::vector<Attrs> page_head() const {
    std::vector<Attrs> nodes;
    const auto& head = app_->dom().head().nodes;
    for (std::size_t i = 1; i < head.size(); ++i) nodes.push_back(head[i].attrs);
    return nodes;
  }

  // Requests to `path` (the target before "?") so far.
  std::vector<quilora::mock::RecordedRequest> requests_to(const std::string& path) const {
    std::vector<quilora::mock::RecordedRequest> found;
    for (auto& request : pages_test::scripted_server().requests()) {
      if (request.path() == path) found.push_back(std::move(request));
    }
    return found;
  }

  pages_test::FreshScript script_;
  pages_test::DataHome home_;
  std::unique_ptr<pages_test::PageApp> app_;
};

}  // namespace purchase_test
