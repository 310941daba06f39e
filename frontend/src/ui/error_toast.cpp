/*
 * Shows the page's error signal as a banner; reading it during render ties the toast's presence to
 * the signal.
 */
#include "frontend/src/ui/error_toast.hpp"

namespace quilora::ui {

using namespace platform::reactive;

Element ErrorToast(const ErrorToastProps& props) {
  std::optional<std::string> message = props.error.get();
  // Closing writes nullopt back, which ends up here.
  if (!message) return nothing();
  return div({cls("toast toast-error"), role("alert"), aria("live", "polite")},
             span({cls("toast-text")}, std::move(*message)),
             button({cls("toast-close"), aria("label", "Dismiss error"),
                     on_click([error = props.error] { error.set(std::nullopt); })},
                    "\u2715"));
}

}  // namespace quilora::ui
