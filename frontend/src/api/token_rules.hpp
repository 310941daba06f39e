#pragma once
// Who may send a read: the token to send, or nothing when the rule is not met (then no
// request is made and the read yields no value).

#include <optional>
#include <string>

#include "frontend/src/api/records/auth.hpp"

namespace quilora::api {

inline std::optional<std::string> signed_in_token(const std::optional<AuthState>& auth) {
  if (!auth) return std::nullopt;
  return auth->token;
}

// The role must be exactly "admin", byte for byte.
inline std::optional<std::string> admin_token(const std::optional<AuthState>& auth) {
  if (!auth || auth->role != "admin") return std::nullopt;
  return auth->token;
}

}  // namespace quilora::api
