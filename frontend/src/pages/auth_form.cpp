/*
 * Builds the pieces that the sign-in and registration pages share from plain props and signals.
 * The caller builds the form element and hands it over whole; it sits inside the card, ahead of
 * the footer. `finish` awaits a request the caller has already created, then writes the outcome
 * back through the signals it was handed, so the page rerenders from them.
 */
#include "frontend/src/pages/auth_form.hpp"

#include <utility>

namespace quilora::pages::auth_form {

using namespace platform::reactive;

Element page(const Header& header, Element form, const Footer& footer) {
  return div({cls("auth-page")},
             div({cls("auth-header")}, h1({cls("page-title")}, header.title),
                 p({cls("text-muted")}, header.subtitle)),
             div({cls("card")}, std::move(form),
                 div({cls("auth-footer")}, footer.lead,
                     a({href(footer.target)}, footer.link_text))));
}

// The live-region div is always emitted, holding an empty optional child when there is no error.
// The region therefore exists before a message arrives, which lets screen readers announce the
// message when it appears.
Element alert(const std::optional<std::string>& error) {
  std::optional<Element> message;
  if (error) message = div({cls("alert-error"), role("alert")}, *error);
  return div({aria("live", "polite")}, std::move(message));
}

// The input's value comes from `get`, so the field rerenders whenever the signal changes. The
// `type` attribute is set only when the field names one.
Element field(const Field& f, const TextSignal& value_signal) {
  return div(label({cls("form-label"), attr("for", f.input_id)}, f.label),
             input({id(f.input_id), when(f.input_type.has_value(), type(f.input_type.value_or(""))),
                    cls("input"), placeholder(f.placeholder), required(true),
                    aria("required", "true"), value(value_signal.get()),
                    on_input([value_signal](Event& e) { value_signal.set(e.value()); })}));
}

Element submit_button(bool loading, std::string idle_text, std::string busy_text) {
  return button({type("submit"), cls("btn-primary-lg btn-block"), disabled(loading)},
                loading ? std::move(busy_text) : std::move(idle_text));
}

platform::async::Task<void> finish(platform::async::Task<api::ApiResult<api::AuthResponse>> call,
                                   auth::AuthSignal auth, Signal<bool> loading, ErrorSignal error,
                                   Navigator navigator) {
  // The sign-in state is set before navigating, so the home route already sees the signed-in user.
  api::ApiResult<api::AuthResponse> answer = co_await std::move(call);
  if (answer) {
    auth.set(api::to_auth_state(*answer));
    loading.set(false);
    navigator.push(Home{});
  } else {
    error.set(answer.error().message);
    loading.set(false);
  }
}

}  // namespace quilora::pages::auth_form
