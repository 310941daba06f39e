/*
 * Chooses the window's variables from lookups passed in, so the choice can be tested, then applies
 * them using the real getenv and filesystem.
 */
#include "platform/shell/environment.hpp"

#include <cstdlib>
#include <filesystem>

namespace platform::shell {

std::vector<std::pair<std::string, std::string>> window_environment(const EnvLookup& env,
                                                                    const PathExists& exists) {
  std::vector<std::pair<std::string, std::string>> vars{{"GDK_BACKEND", "x11"}};
  if (env("XDG_SESSION_TYPE") == "wayland" && exists("/dev/dri")) {
    vars.emplace_back("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
  }
  return vars;
}

void apply_window_environment() {
  const auto vars = window_environment(
      [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
      },
      [](const std::string& path) {
        std::error_code ec;
        // The error_code overload makes a path that cannot be checked count as absent instead of
        // throwing.
        return std::filesystem::exists(path, ec);
      });
  // The overwrite flag replaces values the user set, so GDK_BACKEND=wayland becomes x11.
  for (const auto& [name, value] : vars) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace platform::shell
