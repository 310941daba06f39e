/*
 * Locates the page's asset folder from the executable's folder and maps a URL request path onto a
 * regular file inside it. resolve_asset decodes the path, rebuilds it from its segments while
 * refusing "..", then canonicalizes both the folder and the candidate so that a symbolic link
 * leading outside is caught. Every failure is reported as NotFound.
 */
#include "platform/shell/asset_folder.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/text/percent_coding.hpp"

#ifndef QUILORA_INSTALL_ASSET_DIR
#error "QUILORA_INSTALL_ASSET_DIR must be defined by the build"
#endif

namespace platform::shell {

namespace fs = std::filesystem;

fs::path executable_folder() {
  std::error_code ec;
  // An error leaves an empty path instead of throwing.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

fs::path find_asset_folder(const fs::path& exe_folder) {
  std::error_code ec;
  // The executable folder's parent is taken as the install prefix: /usr/bin gives /usr joined with
  // the configured relative directory.
  const fs::path installed = exe_folder.parent_path() / QUILORA_INSTALL_ASSET_DIR;
  if (fs::is_directory(installed, ec)) return installed;
  return exe_folder / "assets";
}

std::string_view install_asset_dir() { return QUILORA_INSTALL_ASSET_DIR; }

namespace {

bool is_within(const fs::path& inner, const fs::path& outer) {
  // Walks both component lists side by side; inner is within outer when every component of outer
  // matched, e.g. base /a/b and target /a/b/c/x.css.
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end();
}

}  // namespace

platform::Expected<std::string, AssetError> percent_decode(std::string_view text) {
  auto decoded =
      platform::text::percent_decode(text, {.reject_malformed = true, .reject_nul = true});
  if (!decoded) return platform::unexpected(AssetError::NotFound);
  return std::move(*decoded);
}

platform::Expected<fs::path, AssetError> resolve_asset(const fs::path& folder, std::string_view request_path) {
  const auto not_found = platform::unexpected(AssetError::NotFound);
  // The path must be rooted: "" or "x.css" is refused.
  if (request_path.empty() || request_path.front() != '/') return not_found;
  auto decoded = percent_decode(request_path);
  if (!decoded) return not_found;

  // Lexical check first: no segment may climb, whatever the file system holds.
  fs::path relative;
  std::string_view rest = *decoded;
  while (!rest.empty()) {
    const std::size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // Decoding comes before splitting, so "%2e%2e" arrives here as ".." and is refused, and "%2F"
    // acts as a separator. Empty and "." segments are skipped, so "//a/./b" becomes a/b.
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") return not_found;
    relative /= fs::path(std::string(segment));
  }
  // A path of only slashes and dots names the folder itself, not a file.
  if (relative.empty()) return not_found;

  // Then the real location: symbolic links are followed and the target must still be inside.
  std::error_code ec;
  // The base is canonicalized too, so the prefix comparison also holds when the folder itself is
  // reached through a link.
  const fs::path base = fs::canonical(folder, ec);
  if (ec) return not_found;
  const fs::path target = fs::canonical(base / relative, ec);
  if (ec || !is_within(target, base) || !fs::is_regular_file(target, ec)) return not_found;
  return target;
}

}  // namespace platform::shell
