#pragma once
// The new-message form above the messages page's columns: a receiver's user id, a subject, an
// optional listing id and the message. It starts a conversation; it never names one.

#include "frontend/src/ui/error_toast.hpp"
#include "platform/reactive/element.hpp"
#include "platform/reactive/hooks.hpp"

namespace quilora::pages::messages {

struct ComposeMessageProps {
  // Asks the page to hide the form: after Cancel and after a successful send.
  platform::reactive::Callback<> on_close;
  // The page's error line; a failed send writes its text here, the form never clears it.
  ui::ErrorSignal error_message;
  bool operator==(const ComposeMessageProps&) const = default;
};

platform::reactive::Element ComposeMessage(const ComposeMessageProps& props);

}  // namespace quilora::pages::messages
