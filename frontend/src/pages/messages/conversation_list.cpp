/*
 * Renders the conversation column from an optional list and a shared selection signal.
 * conversation_list_content shows a spinner while the list is absent, an empty-state card for an
 * empty list, and otherwise one clickable row per conversation. Clicking a row writes its id into
 * the selection. The row whose id equals the selection is marked active.
 */
#include "frontend/src/pages/messages/conversation_list.hpp"

#include <string>
#include <utility>

#include "frontend/src/ui/empty_message.hpp"
#include "frontend/src/ui/spinner.hpp"
#include "platform/reactive/reactive.hpp"

namespace quilora::pages::messages {

using namespace platform::reactive;
using api::Conversation;

namespace {

Element row(const Conversation& conversation, const std::optional<std::string>& selected_id,
            const SelectionSignal& selected) {
  // An empty selection compares unequal to every id, so no row is active until one is chosen.
  const bool active = selected_id == conversation.id;
  std::optional<Element> badge;
  // Only a positive unread count gets a badge; zero and negative counts show none.
  if (conversation.unread_count > 0) {
    badge = span({cls("badge")}, std::to_string(conversation.unread_count));
  }
  // The click lambda captures its own copy of the id and the selection handle, so it does not
  // depend on the conversation object. aria-current mirrors the same active test used for the
  // class.
  return div({cls(active ? "conv-item active" : "conv-item"),
              on_click([selected, id = conversation.id] { selected.set(id); }), role("button"),
              attr("tabindex", "0"), aria("label", "Conversation: " + conversation.subject),
              aria("current", active ? "true" : "false")},
             div({cls("conv-subject")}, conversation.subject),
             div({cls("conv-preview")}, conversation.last_message),
             div({cls("conv-meta")}, std::move(badge),
                 span({cls("conv-time")}, conversation.last_message_at)));
}

}  // namespace

Element conversation_list_content(const std::optional<Conversations>& list,
                                  const SelectionSignal& selected) {
  if (!list) return ui::spinner("Loading conversations...");
  if (list->empty()) {
    return div({cls("conv-empty")},
               ui::empty_message({.icon = "\U0001F4AC",
                                  .title = "No conversations",
                                  .description = "Start a conversation with a seller or buyer."}));
  }
  // The selection is read once here and passed to every row, rather than being read again inside
  // each row.
  const std::optional<std::string> selected_id = selected.get();
  std::vector<Element> rows;
  rows.reserve(list->size());
  for (const Conversation& conversation : *list) rows.push_back(row(conversation, selected_id, selected));
  return fragment(std::move(rows));
}

}  // namespace quilora::pages::messages
