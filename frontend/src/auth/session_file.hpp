#pragma once
// The session file: the signed-in user, kept across starts as compact JSON in
// "<data folder>/quilora/auth.json", readable and writable by its owner only.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/src/api/records/auth.hpp"

namespace quilora::auth {

using api::AuthState;

// None when there is no data folder. Builds the path only.
std::optional<std::filesystem::path> auth_file_path();

// An AuthState from the file's text: an object with the five keys in any order (other keys
// skipped) or an array of five strings. Anything else, invalid UTF-8 included, is none.
std::optional<AuthState> parse_session(std::string_view text);

// The canonical file content: the five keys in field order, no spaces, no newline.
std::string session_text(const AuthState& state);

// What the session file holds. Only an Invalid file may be deleted: an Unreadable one may hold
// a good session that the system kept from us this time (permissions, an I/O error).
struct SessionFile {
  enum class Status { Absent, Valid, Invalid, Unreadable };
  Status status = Status::Absent;
  std::optional<AuthState> state;  // set when Valid
  std::string problem;             // the system's text when Unreadable or Invalid by size
};

// Absent also when there is no data folder. Logs nothing.
SessionFile inspect_session_file();

// The state stored in the session file; none (signed out) when there is no data folder or the
// file is missing, unreadable or malformed. An unreadable file is logged as a warning.
std::optional<AuthState> read_session_file();

// Signed in: writes the canonical content (owner-only, replaced atomically); a failure is logged
// as a warning with the system's text. Signed out: deletes the file when its content is invalid,
// and leaves a missing, unreadable or (written meanwhile by another copy) valid one alone.
// Returns whether the file was written or deleted; callers ignore it.
bool store_session(const std::optional<AuthState>& state);

}  // namespace quilora::auth
