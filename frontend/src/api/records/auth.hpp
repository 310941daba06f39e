/*
 * Declares the two sign-in records, which have identical fields, and their json_fields
 * descriptions, with every key required. to_auth_state copies an AuthResponse into an AuthState.
 * The extern template lines keep each read instantiation out of the files that include this
 * header.
 */
#pragma once
// The signed-in user: as the server answers a sign-in or registration, and as the client keeps
// it (in memory and, written with platform::json::write, in the session file).

#include <string>
#include <string_view>

#include "platform/json/describe.hpp"
#include "platform/json/read.hpp"

namespace quilora::api {

// token is the value the write calls take as their token argument.
struct AuthState {
  std::string token;
  std::string user_id;
  std::string username;
  std::string display_name;
  std::string role;

  bool operator==(const AuthState&) const = default;
};

struct AuthResponse {
  std::string token;
  std::string user_id;
  std::string username;
  std::string display_name;
  std::string role;

  bool operator==(const AuthResponse&) const = default;
};

inline AuthState to_auth_state(const AuthResponse& r) {
  // Brace initialization follows AuthState's member order (token, user_id, username, display_name,
  // role), so reordering the members of either struct would swap fields without a compile error.
  return {r.token, r.user_id, r.username, r.display_name, r.role};
}

constexpr auto json_fields(platform::json::Type<AuthState>) {
  namespace j = platform::json;
  using R = AuthState;
  return j::record("AuthState", j::required("token", &R::token),
                   j::required("user_id", &R::user_id), j::required("username", &R::username),
                   j::required("display_name", &R::display_name), j::required("role", &R::role));
}

constexpr auto json_fields(platform::json::Type<AuthResponse>) {
  namespace j = platform::json;
  using R = AuthResponse;
  // Uses the same five keys as AuthState's description.
  return j::record("AuthResponse", j::required("token", &R::token),
                   j::required("user_id", &R::user_id), j::required("username", &R::username),
                   j::required("display_name", &R::display_name), j::required("role", &R::role));
}

}  // namespace quilora::api

extern template platform::Expected<quilora::api::AuthState, platform::json::ReadError>
platform::json::read<quilora::api::AuthState>(std::string_view);
extern template platform::Expected<quilora::api::AuthResponse, platform::json::ReadError>
platform::json::read<quilora::api::AuthResponse>(std::string_view);
