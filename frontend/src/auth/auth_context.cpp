/*
 * Creates the sign-in signal from the session file on the first render, shares it as context and
 * registers an effect that writes each change back through save_auth.
 */
#include "frontend/src/auth/auth_context.hpp"

#include "platform/reactive/hooks.hpp"

namespace quilora::auth {

namespace rx = platform::reactive;

AuthSignal provide_auth() {
  AuthSignal auth = rx::use_signal_with(read_session_file);
  rx::provide_context(auth);
  rx::use_effect([auth] { save_auth(auth); });
  return auth;
}

AuthSignal use_auth() { return rx::use_context<AuthSignal>(); }

std::optional<AuthState> current_auth(const AuthSignal& auth) { return auth.get(); }

void save_auth(const AuthSignal& auth) { store_session(current_auth(auth)); }

}  // namespace quilora::auth
