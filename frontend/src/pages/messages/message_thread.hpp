#pragma once
// One conversation of the signed-in user: its subject, its messages as bubbles (the user's own
// set apart) and a one-line reply form. The messages page keeps one instance for every
// conversation it selects; the previous conversation stays on screen while the next loads.

#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::pages::messages {

struct MessageThreadProps {
  std::string conversation_id;
  bool operator==(const MessageThreadProps&) const = default;
};

// A reply goes to the conversation whose messages are on screen; while another one loads, Send
// is disabled.
platform::reactive::Element MessageThread(const MessageThreadProps& props);

}  // namespace quilora::pages::messages
