/*
 * Sets up the admin page against the scriptable marketplace, opened as one of four kinds of user.
 * open() writes or removes the session file, replaces the window with a fresh PageApp, records how
 * many requests the server has seen so far and then goes to "/admin". From that point, sent(),
 * lines(), count() and last() see only the requests that came after that mark. Answers are best
 * scripted with answer() or answer_json() before open(), because the page sends its loading
 * requests while it opens. toast() reads the page-level message if there is one.
 */
#pragma once
// The admin page against the scriptable marketplace, opened as nobody, a buyer or an admin
// (a session file written before the window starts).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/async/ui_loop.hpp"
#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/servers.hpp"

namespace admin_test {

using quilora::mock::CannedResponse;
using quilora::mock::RecordedRequest;

// CapitalAdmin differs from Admin only in its token and in writing "Admin", with a capital letter,
// as both username and role.
enum class Who { SignedOut, Buyer, Admin, CapitalAdmin };

// SignedOut has no token, and open() writes no session file for it.
inline std::string token_of(Who who) {
  switch (who) {
    case Who::Buyer: return "buyer-token";
    case Who::Admin: return "admin-token";
    case Who::CapitalAdmin: return "capital-token";
    case Who::SignedOut: break;
  }
  return "";
}

// A readable label for each Who, with "signed out" for the case without a session.
inline const char* name_of(Who who) {
  switch (who) {
    case Who::Buyer: return "buyer";
    case Who::Admin: return "admin";
    case Who::CapitalAdmin: return "Admin";
    case Who::SignedOut: break;
  }
  return "signed out";
}

class AdminPageTest : public ::testing::Test {
 protected:
  // Each test begins from a reset scriptable server.
  void SetUp() override { pages_test::scripted_server().reset(); }

  quilora::mock::ScriptableServer& server() { return pages_test::scripted_server(); }

  void answer(const std::string& method, const std::string& path, CannedResponse response) {
    pages_test::scripted_server().on(method, path, std::move(response));
  }
  // The status defaults to 200, so only refusals and other codes need to be passed.
  void answer_json(const std::string& method, const std::string& path, const std::string& body,
                   int status = 200) {
    answer(method, path, CannedResponse::json(status, body));
  }

  // Opens "/admin" as `who`; the home page's own request before it is forgotten.
  void open(Who who) {
    // The file is removed first so that a session from an earlier open() in the same test cannot
    // carry over to SignedOut.
    std::filesystem::remove(home_.auth_file());
    if (who != Who::SignedOut) {
      const std::string role = who == Who::Buyer ? "buyer" : who == Who::Admin ? "admin" : "Admin";
      // The session file holds the token, a fixed user id, the role used as username, a display
      // name and the role.
      home_.write(home_.auth_file(), nlohmann::json{{"token", token_of(who)},
                                                    {"user_id", "usr-1"},
                                                    {"username", role},
                                                    {"display_name", "Someone"},
                                                    {"role", role}}
                                         .dump());
    }
    // The old window is destroyed before the new one is made, so only the new window starts with
    // the session just written.
    app_.reset();
    app_ = std::make_unique<pages_test::PageApp>();
    // Taken after the new window is built but before it goes to "/admin". Requests made while the
    // window was being built are therefore skipped.
    skip_ = pages_test::scripted_server().request_count();
    app_->go("/admin");
  }

  void tab(const std::string& label) { click("nav.admin-tabs button[aria-label=\"" + label + "\"]"); }
  void click(const std::string& selector) { app_->click(selector); }
  void type(const std::string& selector, const std::string& text) { app_->type(selector, text); }

  // Pumps the UI loop in short steps until `done` holds, for conditions that no UI event
  // announces (what the server has received); false after a generous deadline.
  static bool pump_until(const std::function<bool()>& done) {
    // The deadline is fixed at ten seconds. done() is checked before the deadline on each step, so
    // a condition that holds at the last step still returns true.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      platform::async::run_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  platform::testing::TestDom& dom() { return app_->dom(); }
  pages_test::PageApp& app() { return *app_; }

  // Requests since the page opened, as "METHOD target".
  std::vector<RecordedRequest> sent() const {
    auto all = pages_test::scripted_server().requests();
    // Drops the first skip_ recorded requests, keeping only those sent after open() went to
    // "/admin".
    return {all.begin() + static_cast<std::ptrdiff_t>(skip_), all.end()};
  }
  // Each request sent since open(), as its method and target joined by a space.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& r : sent()) out.push_back(r.method + " " + r.target);
    return out;
  }
  // Counts requests whose method and full target, query included, both match.
  std::size_t count(const std::string& method, const std::string& target) const {
    std::size_t n = 0;
    for (const auto& r : sent()) n += r.method == method && r.target == target;
    return n;
  }
  // Keeps overwriting the match, so the latest matching request is returned.
  std::optional<RecordedRequest> last(const std::string& method, const std::string& target) const {
    std::optional<RecordedRequest> found;
    for (const auto& r : sent()) {
      if (r.method == method && r.target == target) found = r;
    }
    return found;
  }
  std::optional<std::string> toast() const {
    // Checks that the toast exists before reading its text, and returns none when the page shows
    // no page-level toast.
    if (!app_->dom().exists(".admin-page > .toast .toast-text")) return std::nullopt;
    return app_->dom().text(".admin-page > .toast .toast-text");
  }

  pages_test::DataHome home_;
  std::unique_ptr<pages_test::PageApp> app_;
  // Zero until open() runs, so sent() returns every recorded request until then.
  std::size_t skip_ = 0;
};

}  // namespace admin_test
