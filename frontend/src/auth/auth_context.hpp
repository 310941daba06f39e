#pragma once
// The sign-in state as a reactive context: App provides it once for the whole window; the
// navigation bar and the pages read it, and only a successful sign-in or registration sets it.
//
//   auto auth = quilora::auth::use_auth();                 // while rendering; subscribes nothing
//   if (auto who = quilora::auth::current_auth(auth)) ...  // subscribes a render or an effect
//   auth.set(quilora::api::to_auth_state(answer));         // after a sign-in

#include <optional>

#include "frontend/src/auth/session_file.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::auth {

// Empty means signed out.
using AuthSignal = platform::reactive::Signal<std::optional<AuthState>>;

// Called first by App: reads the session file on the first render, provides the signal to every
// component below and registers the effect that keeps the file in step (save_auth). Later renders
// find the same signal.
AuthSignal provide_auth();

// The signal App provides; without a provider above the caller the process aborts, naming the
// missing context's type.
AuthSignal use_auth();

// A copy of the current state. Inside a render or an effect it subscribes it to later changes;
// inside a handler or a task it subscribes nothing.
std::optional<AuthState> current_auth(const AuthSignal& auth);

// The effect's body: writes the session file (signed in) or deletes an invalid one (signed
// out); failures are logged and the signal is never changed.
void save_auth(const AuthSignal& auth);

}  // namespace quilora::auth
