/*
 * Builds the sign-in form and hands its submission to the shared auth-form helpers. Four signals
 * hold the error, the busy flag and the two inputs; the fields update the input signals as the
 * user types. Submission spawns a task that passes the login request's result to
 * auth_form::finish, along with the auth context, the busy and error signals and the navigator.
 */
#include "frontend/src/pages/login.hpp"

#include <optional>
#include <string>

#include "frontend/src/api/account.hpp"
#include "frontend/src/pages/auth_form.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/hooks.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;

Element LoginPage() {
  const auto error = use_signal<std::optional<std::string>>(std::nullopt);
  const auto loading = use_signal(false);
  const auto email = use_signal(std::string());
  const auto password = use_signal(std::string());
  const auto auth = auth::use_auth();
  const auto navigator = platform::router::use_route_navigator<Route>();

  head::title("Sign In - Quilora");
  head::meta_name("description",
                  "Sign in to your Quilora account to manage orders, listings, and messages.");
  head::meta_property("og:title", "Sign In - Quilora");
  head::meta_property("og:type", "website");
  head::meta_name("twitter:card", "summary");
  head::canonical("/login");

  // "[=]" copies the signal handles, the auth context and the navigator into the handler, so it
  // holds its own handles rather than references to this render's locals.
  auto submit_login = [=](Event& event) {
    // Stops the browser's default form submission, which would otherwise load a new page.
    event.prevent_default();
    loading.set(true);
    // The busy flag is set and the old error cleared before the request starts. The button
    // therefore changes at once, and a previous failure's message is not shown during a retry.
    error.set(std::nullopt);
    // Sent exactly as typed: the inputs' own attributes are the only checks.
    spawn(auth_form::finish(api::login_user(email.peek(), password.peek()), auth, loading, error,
                            navigator));
  };

  // busy is read once per render and picks both the submit button's state and its label, "Sign In"
  // or "Signing in...".
  const bool busy = loading.get();
  return auth_form::page(
      {.title = "Welcome Back", .subtitle = "Sign in to your Quilora account"},
      form({on_submit(submit_login)},
           div({cls("form-stack")}, auth_form::alert(error.get()),
               auth_form::field({.label = "Email",
                                 .input_id = "login-email",
                                 .input_type = "email",
                                 .placeholder = "you@example.com"},
                                email),
               auth_form::field({.label = "Password",
                                 .input_id = "login-password",
                                 .input_type = "password",
                                 .placeholder = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
                                password),
               auth_form::submit_button(busy, "Sign In", "Signing in..."))),
      {.lead = "Don't have an account? ", .target = "/register", .link_text = "Register"});
}

}  // namespace quilora::pages
