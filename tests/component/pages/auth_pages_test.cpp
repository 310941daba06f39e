// The sign-in and registration pages against the scriptable marketplace: refusals, answers
// that are not an AuthResponse, the loading state and the alert's life.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/async/ui_loop.hpp"
#include "tests/component/pages/support/page_app.hpp"
#include "tests/component/pages/support/servers.hpp"

using pages_test::DataHome;
using pages_test::PageApp;
using pages_test::scripted_server;
using quilora::mock::CannedResponse;
using namespace std::chrono_literals;

namespace {

// The endpoints the two forms post to; each test scripts its answer with on() before submitting.
constexpr const char* kLogin = "/api/v1/auth/login";
constexpr const char* kRegister = "/api/v1/auth/register";
// A refusal body; the alert is expected to echo it verbatim after the status line.
constexpr const char* kRefusal = "{\"error\":\"invalid email or password\"}";

class AuthPagesTest : public ::testing::Test {
 protected:
  void SetUp() override { scripted_server().reset(); }  // forget the home page's request

  // Navigates, then checks that the route stayed at `path`, so an unexpected redirect is reported
  // here rather than later as a missing element.
  void open(const std::string& path) {
    app_.go(path);
    ASSERT_EQ(app_.dom().current_path(), path);
  }
  void fill_login(const std::string& email, const std::string& password) {
    app_.dom().input("#login-email", email);
    app_.dom().input("#login-password", password);
  }
  // Text the alert shows when a successful body cannot be decoded as the expected answer. It names
  // the full URL, so it is built from the running server's base_url() plus the endpoint path.
  std::string error_url(const char* path) {
    return "error decoding response body for url (" + scripted_server().base_url() + path + ")";
  }
  // The sign-in state is unchanged: still signed out, nothing stored.
  void expect_signed_out() {
    EXPECT_TRUE(app_.dom().exists("nav.navbar a[href=\"/login\"]"));
    EXPECT_FALSE(app_.dom().exists("nav.navbar a[href=\"/account\"]"));
    EXPECT_EQ(home_.auth_text(), std::nullopt);
  }

  // Members are built in declaration order, so the script and the data home exist before the app
  // is created, and the app is torn down first.
  pages_test::FreshScript script_;
  DataHome home_;
  PageApp app_;
};

// The whole main element is compared as one string, so any new attribute or wrapper fails here.
// The empty aria-live div is where the alert is placed later.
TEST_F(AuthPagesTest, LoginPageTreeAndHead) {
  open("/login");
  const auto& dom = app_.dom();
  EXPECT_EQ(dom.get("main").html(),
            "<main role=\"main\"><div class=\"auth-page\">"
            "<div class=\"auth-header\"><h1 class=\"page-title\">Welcome Back</h1>"
            "<p class=\"text-muted\">Sign in to your Quilora account</p></div>"
            "<div class=\"card\"><form><div class=\"form-stack\">"
            "<div aria-live=\"polite\"></div>"
            "<div><label class=\"form-label\" for=\"login-email\">Email</label>"
            "<input id=\"login-email\" type=\"email\" class=\"input\" placeholder=\"you@example.com\" "
            "required=\"\" aria-required=\"true\" value=\"\"></input></div>"
            "<div><label class=\"form-label\" for=\"login-password\">Password</label>"
            "<input id=\"login-password\" type=\"password\" class=\"input\" "
            "placeholder=\"••••••••\" required=\"\" aria-required=\"true\" value=\"\"></input></div>"
            "<button type=\"submit\" class=\"btn-primary-lg btn-block\">Sign In</button>"
            "</div></form>"
            "<div class=\"auth-footer\">Don't have an account? <a href=\"/register\">Register</a>"
            "</div></div></div></main>");
  EXPECT_EQ(dom.title(), "Sign In - Quilora");
  EXPECT_EQ(dom.meta("description"),
            "Sign in to your Quilora account to manage orders, listings, and messages.");
  EXPECT_EQ(dom.meta("og:title"), "Sign In - Quilora");
  EXPECT_EQ(dom.meta("og:type"), "website");
  EXPECT_EQ(dom.meta("twitter:card"), "summary");
  EXPECT_EQ(dom.link_href("canonical"), "/login");
}

// Username and display name carry no type attribute, so their expected type is nullopt; email and
// password declare theirs.
TEST_F(AuthPagesTest, RegisterPageFieldsAndHead) {
  open("/register");
  const auto& dom = app_.dom();
  EXPECT_EQ(dom.text(".auth-header h1"), "Create Account");
  EXPECT_EQ(dom.text(".auth-header p.text-muted"), "Join the Quilora community");
  EXPECT_EQ(dom.texts(".form-stack label.form-label"),
            (std::vector<std::string>{"Username", "Display Name", "Email", "Password"}));
  struct Input {
    const char* id;
    std::optional<std::string> type;
    const char* placeholder;
  };
  const Input inputs[] = {{"reg-username", std::nullopt, "yourname"},
                          {"reg-display-name", std::nullopt, "Your Name"},
                          {"reg-email", "email", "you@example.com"},
                          {"reg-password", "password", "••••••••"}};
  // Labels and inputs are paired by position: the i-th label must point at the i-th input's id.
  const auto labels = dom.query_all(".form-stack label");
  for (std::size_t i = 0; i < 4; ++i) {
    const auto input = dom.get(std::string("input#") + inputs[i].id);
    EXPECT_EQ(labels[i].attr("for"), inputs[i].id);
    EXPECT_EQ(input.attr("type"), inputs[i].type);
    EXPECT_EQ(input.attr("placeholder"), inputs[i].placeholder);
    EXPECT_EQ(input.attr("class"), "input");
    // The required attribute is present with an empty value, as a boolean attribute.
    EXPECT_EQ(input.attr("required"), "");
    EXPECT_EQ(input.attr("aria-required"), "true");
  }
  EXPECT_EQ(dom.text("button[type=\"submit\"]"), "Create Account");
  EXPECT_EQ(dom.get(".auth-footer").html(),
            "<div class=\"auth-footer\">Already have an account? <a href=\"/login\">Sign In</a></div>");
  EXPECT_EQ(dom.title(), "Create Account - Quilora");
  EXPECT_EQ(dom.meta("description"),
            "Join Quilora as a buyer or seller. Create your free account to start shopping or "
            "selling handmade crafts.");
  EXPECT_EQ(dom.meta("og:title"), "Create Account - Quilora");
  EXPECT_EQ(dom.link_href("canonical"), "/register");
}

TEST_F(AuthPagesTest, ARefusalShowsTheStatusAndBodyAndKeepsTheForm) {
  scripted_server().on("POST", kLogin, CannedResponse::json(401, kRefusal));
  open("/login");
  // The spaces around the email show the trimming checked below; the password keeps its inner
  // space.
  fill_login(" robin@quilora.test ", "wrong pass");
  app_.dom().click("button[type=\"submit\"]");
  app_.settle();

  // The alert is the status code and reason phrase followed by the raw body: here "HTTP 401
  // Unauthorized: " then kRefusal.
  EXPECT_EQ(app_.dom().get(".alert-error").html(),
            "<div class=\"alert-error\" role=\"alert\">HTTP 401 Unauthorized: " +
                std::string(kRefusal) + "</div>");
  // An email field drops the spaces around what was typed, as the window's does.
  EXPECT_EQ(app_.dom().get("#login-email").value(), "robin@quilora.test");
  EXPECT_EQ(app_.dom().get("#login-password").value(), "wrong pass");
  // After the answer arrives, the button is back to its idle label and enabled, so the user can
  // try again.
  EXPECT_EQ(app_.dom().text("button[type=\"submit\"]"), "Sign In");
  EXPECT_FALSE(app_.dom().exists("button[disabled]"));
  EXPECT_EQ(app_.dom().current_path(), "/login");
  expect_signed_out();

  // Sent exactly as typed, without a token.
  const auto requests = scripted_server().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].request_line(), "POST /api/v1/auth/login HTTP/1.1");
  EXPECT_EQ(requests[0].body, "{\"email\":\"robin@quilora.test\",\"password\":\"wrong pass\"}");
  EXPECT_FALSE(requests[0].has_header("Authorization"));
}

TEST_F(AuthPagesTest, AnAnswerThatIsNotAnAuthResponseIsAFailure) {
  const std::string complete =
      R"({"token":"t","user_id":"u","username":"n","display_name":"d","role":"buyer"})";
  // Each answer either lacks a required field, sets one to null, is an array, or is empty. Every
  // one must produce the decode alert instead of a sign-in.
  const std::string answers[] = {
      R"({"token":"t","user_id":"u","username":"n","display_name":"d"})",
      R"({"token":"t","user_id":"u","username":"n","display_name":null,"role":"buyer"})",
      R"({"token":null,"user_id":"u","username":"n","display_name":"d","role":"buyer"})",
      R"(["t","u","n","d"])",
      "",
  };
  open("/login");
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer);
    // Scripting the same method and path again replaces the answer the next submit receives; the
    // contrast at the end relies on this.
    scripted_server().on("POST", kLogin, CannedResponse::json(200, answer));
    fill_login("robin@quilora.test", "secret-pass");
    app_.dom().click("button[type=\"submit\"]");
    app_.settle();
    EXPECT_EQ(app_.dom().text(".alert-error"), error_url(kLogin));
    EXPECT_EQ(app_.dom().current_path(), "/login");
    expect_signed_out();
  }
  // The complete answer, for contrast, signs in.
  scripted_server().on("POST", kLogin, CannedResponse::json(200, complete));
  // No refill is needed: the failed rounds left the fields holding the last values typed.
  app_.dom().click("button[type=\"submit\"]");
  app_.settle();
  // A success moves to the home route, and the navbar links to the account page under the display
  // name "d".
  EXPECT_EQ(app_.dom().current_path(), "/");
  EXPECT_EQ(app_.dom().text("nav.navbar a[href=\"/account\"]"), "d");
}

TEST_F(AuthPagesTest, WhileSigningInTheButtonWaitsAndTheOldAlertIsGone) {
  scripted_server().on("POST", kLogin, CannedResponse::json(401, kRefusal));
  open("/login");
  fill_login("robin@quilora.test", "wrong");
  app_.dom().click("button[type=\"submit\"]");
  app_.settle();
  ASSERT_TRUE(app_.dom().exists(".alert-error"));

  // A 500 held back by 400 ms keeps the request in flight long enough to inspect the pending
  // state.
  scripted_server().on("POST", kLogin,
                       CannedResponse::json(500, "{\"error\":\"busy\"}").with_delay(400ms));
  app_.dom().click("button[type=\"submit\"]");
  // Pumps the loop until the button turns disabled; settle() would instead run on past the delayed
  // answer.
  ASSERT_TRUE(platform::async::run_until(
      [&] { return app_.dom().exists("button[type=\"submit\"][disabled]"); }, 5s));
  EXPECT_EQ(app_.dom().text("button[type=\"submit\"]"), "Signing in...");
  // The previous alert is cleared as soon as the new submit starts, leaving the live region empty.
  EXPECT_FALSE(app_.dom().exists(".alert-error"));
  EXPECT_EQ(app_.dom().get("[aria-live=\"polite\"]").children().size(), 0u);

  app_.settle();
  // When the delayed failure lands, a new alert appears and the button returns to "Sign In".
  EXPECT_EQ(app_.dom().text(".alert-error"), "HTTP 500 Internal Server Error: {\"error\":\"busy\"}");
  EXPECT_EQ(app_.dom().text("button[type=\"submit\"]"), "Sign In");
  EXPECT_FALSE(app_.dom().exists("button[disabled]"));
}

TEST_F(AuthPagesTest, TypingAfterAnErrorKeepsTheAlert) {
  scripted_server().on("POST", kRegister,
                       CannedResponse::json(409, "{\"error\":\"username is already taken\"}"));
  open("/register");
  app_.dom().input("#reg-username", "robin");
  // A display name made only of spaces is kept and sent unchanged; unlike the email field, nothing
  // trims it.
  app_.dom().input("#reg-display-name", "   ");
  app_.dom().input("#reg-email", "new@quilora.test");
  app_.dom().input("#reg-password", "long enough pass");
  app_.dom().click("button[type=\"submit\"]");
  app_.settle();
  const std::string alert = "HTTP 409 Conflict: {\"error\":\"username is already taken\"}";
  EXPECT_EQ(app_.dom().text(".alert-error"), alert);
  EXPECT_EQ(app_.dom().text("button[type=\"submit\"]"), "Create Account");
  EXPECT_EQ(app_.dom().get("#reg-username").value(), "robin");
  EXPECT_EQ(app_.dom().get("#reg-display-name").value(), "   ");
  EXPECT_EQ(app_.dom().get("#reg-email").value(), "new@quilora.test");
  EXPECT_EQ(app_.dom().get("#reg-password").value(), "long enough pass");

  // Keys in ascending order, values as typed (spaces included), no token.
  const auto requests = scripted_server().requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].body,
            "{\"display_name\":\"   \",\"email\":\"new@quilora.test\","
            "\"password\":\"long enough pass\",\"username\":\"robin\"}");
  EXPECT_FALSE(requests[0].has_header("Authorization"));

  // Editing a field after the error does not clear the alert; only a new submit does, as the
  // loading test shows.
  app_.dom().input("#reg-username", "robin2");
  app_.settle();
  EXPECT_EQ(app_.dom().text(".alert-error"), alert);
  EXPECT_EQ(app_.dom().get("#reg-username").value(), "robin2");
  expect_signed_out();
}

TEST_F(AuthPagesTest, RegistrationShowsItsLoadingText) {
  // A 201 with "{}" is not an AuthResponse, so once the delay passes the page ends on the decode
  // alert rather than a sign-in.
  scripted_server().on("POST", kRegister, CannedResponse::json(201, "{}").with_delay(400ms));
  open("/register");
  for (const char* field : {"#reg-username", "#reg-display-name", "#reg-password"}) app_.dom().input(field, "x");
  app_.dom().input("#reg-email", "x@quilora.test");  // an empty required field would stop the submit
  app_.dom().click("button[type=\"submit\"]");
  // Caught mid-flight, the button is disabled and shows the registration's own loading text.
  ASSERT_TRUE(platform::async::run_until(
      [&] { return app_.dom().exists("button[type=\"submit\"][disabled]"); }, 5s));
  EXPECT_EQ(app_.dom().text("button[type=\"submit\"]"), "Creating account...");
  app_.settle();
  EXPECT_EQ(app_.dom().text(".alert-error"), error_url(kRegister));
  EXPECT_EQ(app_.dom().text("button[type=\"submit\"]"), "Create Account");
}

TEST_F(AuthPagesTest, LeavingThePageForgetsItsFields) {
  scripted_server().on("POST", kLogin, CannedResponse::json(401, kRefusal));
  open("/login");
  fill_login("robin@quilora.test", "wrong");
  app_.dom().click("button[type=\"submit\"]");
  app_.settle();
  // Going to another page and back builds the sign-in form afresh: the email is empty and the
  // earlier refusal's alert is gone.
  open("/terms");
  open("/login");
  EXPECT_EQ(app_.dom().get("#login-email").value(), "");
  EXPECT_FALSE(app_.dom().exists(".alert-error"));
}

}  // namespace
