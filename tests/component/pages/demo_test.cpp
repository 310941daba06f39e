// Sign-in and registration against the stateful demo marketplace: the sign-in state, the
// session file, the window's return home and the navigation bar.

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/servers.hpp"

using pages_test::DataHome;
using pages_test::demo_server;
using pages_test::PageApp;

namespace {

constexpr const char* kBuyerEmail = "buyer@quilora.test";
constexpr const char* kBuyerPassword = "buyer-demo-pass";  // the demo data set's default

class DemoPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { demo_server(); }  // before the frame's first request

  void sign_in(const std::string& email, const std::string& password) { app().sign_in(email, password); }

  // The session file as JSON; fails the test when it is missing or not JSON.
  nlohmann::ordered_json session() {
    auto text = home_.auth_text();
    if (!text) {
      ADD_FAILURE() << "no session file";
      return {};
    }
    return nlohmann::ordered_json::parse(*text);
  }

  PageApp& app() {
    if (!app_) app_ = std::make_unique<PageApp>();
    return *app_;
  }

  DataHome home_;
  std::unique_ptr<PageApp> app_;
};

TEST_F(DemoPagesTest, SigningInStoresTheSessionAndGoesHome) {
  sign_in(kBuyerEmail, "not the password");
  EXPECT_TRUE(app().dom().text(".alert-error").starts_with("HTTP 401 Unauthorized: {"));

  sign_in(kBuyerEmail, kBuyerPassword);
  EXPECT_EQ(app().dom().current_path(), "/");
  EXPECT_TRUE(app().dom().exists("main > section.hero"));
  EXPECT_EQ(app().dom().text("nav.navbar a[href=\"/account\"]"), "Robin Hale");
  EXPECT_FALSE(app().dom().exists("nav.navbar a[href=\"/login\"]"));

  const auto stored = session();
  std::vector<std::string> keys;
  for (const auto& [k, v] : stored.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"token", "user_id", "username", "display_name", "role"}));
  EXPECT_FALSE(stored["token"].get<std::string>().empty());
  EXPECT_EQ(stored["user_id"], "usr-002");
  EXPECT_EQ(stored["username"], "robin");
  EXPECT_EQ(stored["display_name"], "Robin Hale");
  EXPECT_EQ(stored["role"], "buyer");
  EXPECT_EQ(home_.auth_mode(), 0600u);

  // Signing in as someone else replaces the state and the file.
  sign_in("mira@quilora.test", "seller-demo-pass");
  EXPECT_EQ(app().dom().text("nav.navbar a[href=\"/account\"]"), "Mira Okafor");
  EXPECT_EQ(session()["user_id"], "usr-003");
  EXPECT_EQ(session()["role"], "seller");
}

TEST_F(DemoPagesTest, RegisteringSignsTheNewUserIn) {
  static std::atomic<int> serial{0};
  const std::string name = "maker" + std::to_string(::getpid()) + "x" + std::to_string(serial++);
  app().go("/register");
  app().dom().input("#reg-username", name);
  app().dom().input("#reg-display-name", "New Maker");
  app().dom().input("#reg-email", name + "@quilora.test");
  app().dom().input("#reg-password", "a long password");
  app().dom().click("button[type=\"submit\"]");
  app().settle();

  EXPECT_EQ(app().dom().current_path(), "/");
  EXPECT_EQ(app().dom().text("nav.navbar a[href=\"/account\"]"), "New Maker");
  EXPECT_EQ(session()["username"], name);
  EXPECT_EQ(session()["display_name"], "New Maker");

  // A second start reads it back.
  app_.reset();
  EXPECT_EQ(app().dom().text("nav.navbar a[href=\"/account\"]"), "New Maker");

  // The same username again is refused, with the server's words.
  app().go("/register");
  app().dom().input("#reg-username", name);
  app().dom().input("#reg-display-name", "Other");
  app().dom().input("#reg-email", "other" + name + "@quilora.test");
  app().dom().input("#reg-password", "a long password");
  app().dom().click("button[type=\"submit\"]");
  app().settle();
  EXPECT_EQ(app().dom().text(".alert-error"),
            "HTTP 409 Conflict: {\"error\":\"username is already taken\"}");
  EXPECT_EQ(session()["display_name"], "New Maker");
}

TEST_F(DemoPagesTest, TheHomePageShowsTheMarketplacesFirstListings) {
  const auto cards = app().dom().query_all(".listing-grid > a.listing-card");
  ASSERT_FALSE(cards.empty());
  EXPECT_LE(cards.size(), 8u);
  for (const auto& card : cards) {
    EXPECT_TRUE(card.attr("href")->starts_with("/listings/")) << *card.attr("href");
    EXPECT_NE(card.attr("href"), "/listings/listing-0");  // not the placeholders
  }
}

}  // namespace
