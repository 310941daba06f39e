/*
 * Lays out the messages page: a header with the button that opens the compose form, a shared error
 * toast, the conversation list and the selected thread. The selection is a signal that the list
 * writes and the thread area reads. The conversation list comes from a resource, and nothing is
 * drawn until that resource stops reporting pending.
 */
#include "frontend/src/pages/messages/messages_page.hpp"

#include <optional>
#include <string>
#include <utility>

#include "frontend/src/api/account.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/pages/messages/compose_message.hpp"
#include "frontend/src/pages/messages/conversation_list.hpp"
#include "frontend/src/pages/messages/message_thread.hpp"
#include "frontend/src/ui/empty_message.hpp"
#include "frontend/src/ui/error_toast.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/reactive.hpp"

namespace quilora::pages::messages {

using namespace platform::reactive;
namespace head = platform::head;

namespace {

Element thread_content(const std::optional<std::string>& selected_id) {
  // With no selection, a placeholder card stands where the thread would be.
  if (!selected_id) {
    return div({cls("thread-placeholder")},
               ui::empty_message({.icon = "\U0001F4AC",
                                  .title = "Select a conversation",
                                  .description =
                                      "Choose a conversation from the list or start a new message."}));
  }
  // The selected id is the thread's only prop, so a new selection reaches MessageThread as changed
  // props at this same position.
  return component(MessageThread, MessageThreadProps{*selected_id});
}

}  // namespace

Element MessagesPage() {
  const auto auth = auth::use_auth();
  const auto selected = use_signal<std::optional<std::string>>(std::nullopt);
  const auto show_compose = use_signal(false);
  const auto error_message = use_signal<std::optional<std::string>>(std::nullopt);
  const auto conversations =
      use_resource([auth] { return api::get_conversations(auth::current_auth(auth)); });
  const auto close_compose = use_callback<>([show_compose] { show_compose.set(false); });

  if (conversations.pending()) return nothing();

  // Head tags are declared only once the list resource has settled.
  head::title("Messages - Quilora");
  head::meta_name("description", "View and manage your Quilora messages.");
  head::meta_name("robots", "noindex, follow");
  head::canonical("/account/messages");

  // A placeholder when closed: the thread after it keeps its place and state (a reply being typed).
  Element compose = nothing();
  // The compose form writes to the page's own error signal, so its failures show in the page's
  // toast.
  if (show_compose.get()) {
    compose = component(ComposeMessage,
                        ComposeMessageProps{.on_close = close_compose, .error_message = error_message});
  }
  // An unsettled resource and a settled empty result (signed out or a failed load) both collapse
  // to no list, which the list column shows as a spinner.
  const std::optional<Conversations> list = conversations.get().value_or(std::nullopt);

  return div(
      {cls("account-page")},
      div({cls("account-header")}, h1({cls("page-title")}, "Messages"),
          button({cls("btn-primary-lg"), on_click([show_compose] { show_compose.set(true); })},
                 "New Message")),
      ui::error_toast(error_message), std::move(compose),
      div({cls("messages-layout")},
          aside({cls("conversation-list"), aria("label", "Conversation list")},
                conversation_list_content(list, selected)),
          div({cls("message-thread"), role("log"), aria("label", "Message thread")},
              thread_content(selected.get()))));
}

}  // namespace quilora::pages::messages
