/*
 * Keeps the signed-in state in "auth.json" under the data folder. Every public function rebuilds
 * the path, and all reading goes through one classifier, inspect, which turns read failures and
 * parse results into a SessionFile status. Because read_session_file and store_session share that
 * classifier, the rule for deleting the file is the same one used for reading it. Failures are
 * logged here and are not returned as text.
 */
#include "frontend/src/auth/session_file.hpp"

#include <spdlog/spdlog.h>

#include "frontend/src/auth/data_file_io.hpp"
#include "frontend/src/auth/data_folder.hpp"
#include "platform/json/read.hpp"
#include "platform/json/utf8.hpp"
#include "platform/json/write.hpp"

namespace quilora::auth {

std::optional<std::filesystem::path> auth_file_path() { return app_data_file("auth.json"); }

std::optional<AuthState> parse_session(std::string_view text) {
  if (!platform::json::is_valid_utf8(text)) return std::nullopt;
  auto state = platform::json::read<AuthState>(text);
  if (!state) return std::nullopt;
  return std::move(*state);
}

std::string session_text(const AuthState& state) { return platform::json::write(state); }

namespace {

SessionFile inspect(const std::filesystem::path& path) {
  using Status = SessionFile::Status;
  using Kind = FileFailure::Kind;
  auto text = read_whole_file(path);
  if (!text) {
    const FileFailure& failure = text.error();
    switch (failure.kind) {
      case Kind::Missing:
        // A missing file is the default SessionFile: Absent, with no state and no problem text.
        return {};
      case Kind::TooLarge:
        // An oversized file counts as malformed, so a signed-out store may delete it.
        return {Status::Invalid, std::nullopt, failure.text};
      case Kind::NotRegular:
      case Kind::Io:
        break;
    }
    // Folders, FIFOs, devices and I/O errors all end up here as Unreadable, which store_session
    // never deletes.
    return {Status::Unreadable, std::nullopt, failure.text};
  }
  auto state = parse_session(*text);
  // Parse failures carry no system text, so problem stays empty.
  if (!state) return {Status::Invalid, std::nullopt, {}};
  return {Status::Valid, std::move(state), {}};
}

}  // namespace

SessionFile inspect_session_file() {
  auto path = auth_file_path();
  if (!path) return {};
  return inspect(*path);
}

std::optional<AuthState> read_session_file() {
  auto path = auth_file_path();
  if (!path) return std::nullopt;
  SessionFile file = inspect(*path);
  if (file.status == SessionFile::Status::Unreadable) {
    spdlog::warn("cannot read the session file {}: {}; starting signed out and keeping the file",
                 path->string(), file.problem);
  }
  return std::move(file.state);
}

bool store_session(const std::optional<AuthState>& state) {
  auto path = auth_file_path();
  if (!path) return false;
  if (!state) {
    // The file is inspected again at this moment rather than trusting an earlier read; Absent,
    // Valid and Unreadable all return false and leave the file untouched.
    if (inspect(*path).status != SessionFile::Status::Invalid) return false;
    auto removed = remove_file(*path);
    if (!removed) {
      spdlog::warn("cannot delete the invalid session file {}: {}", path->string(), removed.error());
    }
    return bool(removed);
  }
  // The temporary file is created beside the target, so the folder must exist before the first
  // write.
  create_parent_folders(*path);
  auto written = replace_file_owner_only(*path, session_text(*state));
  if (!written) {
    spdlog::warn("cannot write the session file {}: {}; signed in for this run only",
                 path->string(), written.error());
  }
  return bool(written);
}

}  // namespace quilora::auth
