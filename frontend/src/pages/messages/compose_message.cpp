/*
 * Renders the compose form and sends what it holds. Five local signals back the four fields and
 * the busy flag. On submit, the code reads the current sign-in, copies the fields into a Draft and
 * spawns send_draft. send_draft either clears the busy flag and closes the form through the page's
 * callback, or writes the failure's message into the page's error signal. Without a signed-in
 * user, submit does nothing.
 */
#include "frontend/src/pages/messages/compose_message.hpp"

#include <optional>
#include <string>
#include <utility>

#include "frontend/src/api/account.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "platform/reactive/reactive.hpp"

namespace quilora::pages::messages {

using namespace platform::reactive;

namespace {

using TextSignal = Signal<std::string>;

// Everything one send needs, copied out of the signals at submit time, so typing after Send does
// not alter the request already under way.
struct Draft {
  std::string token;
  std::optional<std::string> receiver_id;
  std::optional<std::string> listing_id;
  std::optional<std::string> subject;
  std::string body;
};

// Only an empty field is left out; blanks are the user's text and go as typed.
std::optional<std::string> unless_empty(std::string text) {
  if (text.empty()) return std::nullopt;
  return text;
}

Task<void> send_draft(Draft draft, Signal<bool> sending, Callback<> on_close,
                      ui::ErrorSignal error_message) {
  // The second argument is always empty here. Receiver, listing and subject go as none when their
  // input was empty; the body goes as typed.
  auto sent = co_await api::send_message(std::move(draft.token), std::nullopt,
                                         std::move(draft.receiver_id), std::move(draft.listing_id),
                                         std::move(draft.subject), std::move(draft.body));
  // Both branches clear the busy flag, so the Send button becomes usable again whether or not the
  // send succeeded.
  if (sent) {
    sending.set(false);
    on_close();
  } else {
    error_message.set(sent.error().message);
    sending.set(false);
  }
}

struct Field {
  const char* id;
  const char* label;
  const char* placeholder;
};

// Each input event writes the field's value into the signal, and the input displays the signal's
// value, so the field and the signal stay equal.
Element text_field(const Field& field, const TextSignal& text) {
  return div(label({cls("form-label"), attr("for", field.id)}, field.label),
             input({id(field.id), cls("input"), placeholder(field.placeholder), value(text.get()),
                    on_input([text](Event& e) { text.set(e.value()); })}));
}

}  // namespace

Element ComposeMessage(const ComposeMessageProps& props) {
  const auto auth = auth::use_auth();
  const auto sending = use_signal(false);
  const auto receiver = use_signal(std::string());
  const auto subject = use_signal(std::string());
  const auto listing = use_signal(std::string());
  const auto body = use_signal(std::string());

  // on_close and error_message are copied out of props into the handler, so it does not refer to
  // the props object after this render.
  auto submit = [=, on_close = props.on_close, error_message = props.error_message](Event& e) {
    e.prevent_default();
    const auto who = auth::current_auth(auth);
    // With no current sign-in, the submit is dropped silently: the busy flag is not set and no
    // error is written.
    if (!who) return;
    sending.set(true);
    spawn(send_draft({.token = who->token,
                      .receiver_id = unless_empty(receiver.peek()),
                      .listing_id = unless_empty(listing.peek()),
                      .subject = unless_empty(subject.peek()),
                      .body = body.peek()},
                     sending, on_close, error_message));
  };
  // Cancel only calls on_close; it leaves the field signals as they are.
  auto cancel = [on_close = props.on_close] { on_close(); };

  const bool busy = sending.get();
  return div(
      {cls("card")}, h2({cls("card-title")}, "New Message"),
      form({on_submit(submit)},
           div({cls("form-stack")},
               text_field({"msg-receiver", "Receiver ID", "User ID"}, receiver),
               text_field({"msg-subject", "Subject", "Subject"}, subject),
               text_field({"msg-listing", "Listing ID (optional)", "Listing ID"}, listing),
               div(label({cls("form-label"), attr("for", "msg-body")}, "Message"),
                   textarea({id("msg-body"), cls("input"), attr("rows", "5"),
                             placeholder("Your message..."), value(body.get()),
                             on_input([body](Event& e) { body.set(e.value()); }), required(true)})),
               div({cls("form-actions")},
                   button({type("submit"), cls("btn-primary-lg"), disabled(busy)},
                          busy ? "Sending..." : "Send"),
                   button({type("button"), cls("btn-outline-lg"), on_click(cancel)}, "Cancel")))));
}

}  // namespace quilora::pages::messages
