/*
 * Renders the cookie notice as a dialog whose two buttons share one handler, so which button was
 * pressed is neither told apart nor kept.
 */
#include "frontend/src/cookie_consent/cookie_consent.hpp"

#include "platform/reactive/hooks.hpp"

namespace quilora::cookie_consent {

using namespace platform::reactive;

Element CookieConsent() {
  // Component-local state that starts false; once it is set, the next render returns nothing() and
  // the notice is gone.
  Signal<bool> dismissed = use_signal(false);
  if (dismissed.get()) return nothing();
  // The lambda holds its own copy of the signal handle, so it can still set it after this render
  // has returned.
  auto dismiss = [dismissed] { dismissed.set(true); };
  return div(
      {cls("cookie-consent"), role("dialog"), aria("label", "Cookie consent")},
      div({cls("cookie-consent-content")},
          p("We use essential cookies for site functionality and analytics. ",
            "By continuing, you accept our ", a({href("/privacy")}, "Privacy Policy"), "."),
          div({cls("cookie-consent-actions")},
              button({cls("btn-primary-sm"), on_click(dismiss)}, "Accept All"),
              button({cls("btn-outline-sm"), on_click(dismiss)}, "Reject Non-Essential"))));
}

}  // namespace quilora::cookie_consent
