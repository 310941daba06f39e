/*
 * Renders the registration form and submits it. Four signals hold what the user types, filled
 * through auth_form::field. Submitting sets loading, clears the alert and spawns
 * auth_form::finish. finish receives the register call, the session, both signals and the
 * navigator, and decides what happens with the answer.
 */
#include "frontend/src/pages/register.hpp"

#include <optional>
#include <string>

#include "frontend/src/api/account.hpp"
#include "frontend/src/pages/auth_form.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/hooks.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;

Element RegisterPage() {
  const auto error = use_signal<std::optional<std::string>>(std::nullopt);
  const auto loading = use_signal(false);
  const auto username = use_signal(std::string());
  const auto display_name = use_signal(std::string());
  const auto email = use_signal(std::string());
  const auto password = use_signal(std::string());
  const auto auth = auth::use_auth();
  const auto navigator = platform::router::use_route_navigator<Route>();

  // Head tags are declared on every run of the page function, before any input is handled.
  head::title("Create Account - Quilora");
  head::meta_name("description",
                  "Join Quilora as a buyer or seller. Create your free account to start shopping "
                  "or selling handmade crafts.");
  head::meta_property("og:title", "Create Account - Quilora");
  head::meta_property("og:type", "website");
  head::meta_name("twitter:card", "summary");
  head::canonical("/register");

  auto submit_registration = [=](Event& event) {
    event.prevent_default();
    // loading is set before the request is spawned, so the button shows Creating account... at
    // once. Clearing the error hides an earlier failure's alert.
    loading.set(true);
    error.set(std::nullopt);
    // No checks of our own: whatever the server answers decides.
    spawn(auth_form::finish(api::register_user(username.peek(), email.peek(), password.peek(),
                                               display_name.peek()),
                            auth, loading, error, navigator));
  };

  // busy feeds the submit button, whose label switches to Creating account... while a request is
  // running.
  const bool busy = loading.get();
  // The last argument is the line under the form that links to the sign-in page.
  return auth_form::page(
      {.title = "Create Account", .subtitle = "Join the Quilora community"},
      form({on_submit(submit_registration)},
           div({cls("form-stack")}, auth_form::alert(error.get()),
               auth_form::field(
                   {.label = "Username", .input_id = "reg-username", .placeholder = "yourname"},
                   username),
               auth_form::field({.label = "Display Name",
                                 .input_id = "reg-display-name",
                                 .placeholder = "Your Name"},
                                display_name),
               auth_form::field({.label = "Email",
                                 .input_id = "reg-email",
                                 .input_type = "email",
                                 .placeholder = "you@example.com"},
                                email),
               auth_form::field({.label = "Password",
                                 .input_id = "reg-password",
                                 .input_type = "password",
                                 .placeholder = "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"},
                                password),
               auth_form::submit_button(busy, "Create Account", "Creating account..."))),
      {.lead = "Already have an account? ", .target = "/login", .link_text = "Sign In"});
}

}  // namespace quilora::pages
