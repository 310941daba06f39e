#include "frontend/src/auth/session_file.hpp"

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

std::optional<AuthState> read_session_file() {
  auto path = auth_file_path();
  if (!path) return std::nullopt;
  auto text = read_whole_file(*path);
  if (!text) return std::nullopt;
  return parse_session(*text);
}

bool store_session(const std::optional<AuthState>& state) {
  auto path = auth_file_path();
  if (!path) return false;
  if (!state) return remove_file(*path);
  create_parent_folders(*path);
  return replace_file_owner_only(*path, session_text(*state));
}

}  // namespace quilora::auth
