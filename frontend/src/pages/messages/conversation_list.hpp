#pragma once
// The messages page's side column: one row per conversation, the selected one marked.

#include <optional>
#include <string>
#include <vector>

#include "frontend/src/api/records/messages.hpp"
#include "platform/reactive/element.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::pages::messages {

using Conversations = std::vector<api::Conversation>;
using SelectionSignal = platform::reactive::Signal<std::optional<std::string>>;

// The list's content: a spinner while there is no list (signed out or a failed load), a card
// for an empty one, else the rows; a row's click selects its conversation.
platform::reactive::Element conversation_list_content(const std::optional<Conversations>& list,
                                                      const SelectionSignal& selected);

}  // namespace quilora::pages::messages
