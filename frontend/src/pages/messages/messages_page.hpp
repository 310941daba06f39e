#pragma once
// The messages page ("/account/messages"): the signed-in user's conversations in a side column,
// the selected one's thread beside it, and the new-message form above both.

#include "platform/reactive/element.hpp"

namespace quilora::pages::messages {

// Not guarded by the sign-in state: signed out it shows its frame with the list still loading.
platform::reactive::Element MessagesPage();

}  // namespace quilora::pages::messages
