/*
 * Draws one conversation and sends replies to it. The conversation id from the props becomes a
 * signal, and a resource loads the thread for it. The result carries the id it asked for alongside
 * the detail, so the render can tell whether what is shown still matches the selection. The reply
 * text lives in a ReplyDraft signal. Submitting records a send in the draft and spawns send_reply,
 * whose outcome tells the draft whether to take out or keep the sent text, and sets or clears the
 * toast.
 */
#include "frontend/src/pages/messages/message_thread.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/src/api/account.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/pages/messages/blank_text.hpp"
#include "frontend/src/pages/messages/reply_draft.hpp"
#include "frontend/src/ui/empty_message.hpp"
#include "frontend/src/ui/error_toast.hpp"
#include "platform/reactive/reactive.hpp"

namespace quilora::pages::messages {

using namespace platform::reactive;
using api::ConversationDetail;
using api::Message;

namespace {

// A finished load: the id it asked for, so a reply can follow what is on screen rather than
// the newer selection that is still loading.
struct ShownThread {
  std::string conversation_id;
  std::optional<ConversationDetail> detail;  // none: signed out or the request failed
};

Task<ShownThread> load_thread(std::optional<api::AuthState> auth, std::string conversation_id) {
  auto detail = co_await api::get_conversation(std::move(auth), conversation_id);
  // The id is moved only after get_conversation has used it; moving it any earlier would hand the
  // request a moved-from string.
  co_return ShownThread{std::move(conversation_id), std::move(detail)};
}

Task<void> send_reply(std::string token, std::string conversation_id, std::string text,
                      ReplyDraft::SendId send_id, Signal<ReplyDraft> draft,
                      ui::ErrorSignal error_message) {
  auto sent = co_await api::send_message(std::move(token), std::move(conversation_id),
                                         std::nullopt, std::nullopt, std::nullopt,
                                         std::move(text));
  // On success the draft removes the sent text if the user left it as sent, and any earlier error
  // is cleared. On failure the text stays in the input and the server's message is shown.
  if (sent) {
    draft.update([send_id](ReplyDraft& d) { d.succeeded(send_id); });
    error_message.set(std::nullopt);
  } else {
    draft.update([send_id](ReplyDraft& d) { d.failed(send_id); });
    error_message.set(sent.error().message);
  }
}

Element bubble(const Message& message, const std::optional<api::AuthState>& who) {
  // When signed out, no bubble counts as the user's own, so all of them are drawn as the other
  // side's.
  const bool own = who && message.sender_id == who->user_id;
  return div({cls(own ? "msg-bubble msg-own" : "msg-bubble msg-their")}, p(message.body),
             small({cls("msg-time")}, message.created_at));
}

}  // namespace

Element MessageThread(const MessageThreadProps& props) {
  const auto auth = auth::use_auth();
  const auto draft = use_signal(ReplyDraft());
  const auto error_message = use_signal<std::optional<std::string>>(std::nullopt);
  const auto wanted = use_prop_signal(props.conversation_id);
  const auto thread = use_resource(
      [auth, wanted] { return load_thread(auth::current_auth(auth), wanted.get()); });

  if (thread.pending()) return nothing();
  const std::optional<ShownThread> shown = thread.get();
  // The toast is rendered here too, so an error already set by a send still shows when the thread
  // fails to load.
  if (!shown || !shown->detail) {
    return fragment(ui::error_toast(error_message),
                    ui::empty_message({.icon = "\U0001F4AC", .title = "Conversation not found"}));
  }
  const ConversationDetail& detail = *shown->detail;
  // Another conversation was selected and has not arrived yet.
  const bool switching = shown->conversation_id != props.conversation_id;

  // shown_id is fixed when this render runs, but wanted is read only when the user submits. If the
  // selection has moved on since then, the reply is dropped rather than sent to a conversation the
  // user no longer sees. Blank text and a signed-out user also send nothing.
  auto submit = [=, shown_id = shown->conversation_id](Event& e) {
    e.prevent_default();
    const std::string text = draft.peek().text();
    if (is_blank(text)) return;
    const auto who = auth::current_auth(auth);
    if (!who) return;
    if (shown_id != wanted.peek()) return;  // the next conversation is on its way
    ReplyDraft::SendId send_id = 0;
    // send() snapshots the whole text as outgoing before the request starts. Edits made while it
    // is in flight then shift or release that snapshot instead of being wiped out when it
    // succeeds.
    draft.update([&send_id](ReplyDraft& d) { send_id = d.send(); });
    spawn(send_reply(who->token, shown_id, text, send_id, draft, error_message));
  };

  const auto who = auth::current_auth(auth);
  std::vector<Element> bubbles;
  for (const Message& message : detail.messages) bubbles.push_back(bubble(message, who));

  return fragment(
      ui::error_toast(error_message),
      div({cls("thread-header")}, h3(detail.subject)),
      div({cls("thread-messages")}, std::move(bubbles)),
      form({cls("message-input-row"), on_submit(submit)},
           input({cls("input"), placeholder("Type a message..."),
                  value(draft.read([](const ReplyDraft& d) { return d.text(); })),
                  on_input([draft](Event& e) {
                    // The input reports only its full new value; edit works out which part
                    // changed.
                    draft.update([&e](ReplyDraft& d) { d.edit(e.value()); });
                  }),
                  aria("label", "Type a message")}),
           button({type("submit"), cls("btn-primary-sm"), disabled(switching)}, "Send")));
}

}  // namespace quilora::pages::messages
