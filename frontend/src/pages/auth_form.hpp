#pragma once
// The frame that the sign-in and registration pages share: a header, a card with the form
// (its alert, its fields, its submit button) and a footer line with a link to the other page;
// and the task that finishes either request.

#include <optional>
#include <string>

#include "frontend/src/api/api_error.hpp"
#include "frontend/src/api/records/auth.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/lib/route/route.hpp"
#include "platform/async/task.hpp"
#include "platform/reactive/element.hpp"
#include "platform/reactive/signal.hpp"
#include "platform/router/router.hpp"

namespace quilora::pages::auth_form {

using ErrorSignal = platform::reactive::Signal<std::optional<std::string>>;
using TextSignal = platform::reactive::Signal<std::string>;
using Navigator = platform::router::RouteNavigator<Route>;

struct Header {
  std::string title;
  std::string subtitle;
};

struct Footer {
  std::string lead;  // "Don't have an account? "
  std::string target;
  std::string link_text;
};

// div.auth-page: div.auth-header, then div.card holding the form and div.auth-footer.
platform::reactive::Element page(const Header& header, platform::reactive::Element form,
                                 const Footer& footer);

// The live region at the top of the form: div.alert-error with the text while there is one.
platform::reactive::Element alert(const std::optional<std::string>& error);

struct Field {
  std::string label;
  std::string input_id;
  std::optional<std::string> input_type{};  // none: a text input without a type attribute
  std::string placeholder{};
};

// A div with the label and its required input, bound to `value`: each input event copies
// the input's text into it and does nothing else.
platform::reactive::Element field(const Field& field, const TextSignal& value);

// The submit button, disabled and showing `busy_text` while `loading`.
platform::reactive::Element submit_button(bool loading, std::string idle_text,
                                          std::string busy_text);

// Awaits the sign-in or registration call. Success: the answer becomes the sign-in state
// (which writes the session file), `loading` is cleared, the window goes home. Failure: the
// error's text goes into the alert, `loading` is cleared, the fields stay as they are.
platform::async::Task<void> finish(platform::async::Task<api::ApiResult<api::AuthResponse>> call,
                                   auth::AuthSignal auth, platform::reactive::Signal<bool> loading,
                                   ErrorSignal error, Navigator navigator);

}  // namespace quilora::pages::auth_form
