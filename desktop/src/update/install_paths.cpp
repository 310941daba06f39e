/*
 * Computes update paths as plain strings: the download folder under TMPDIR, the downloaded file's
 * name, the install target from APPIMAGE, and a staging path beside that target. staging_plan
 * splits the target into lexical components, rebuilds the parent with join, and places a hidden
 * ".<name>.new" file in it.
 */
#include "desktop/src/update/install_paths.hpp"

#include <vector>

#include "platform/json/utf8.hpp"

namespace quilora::update {
namespace {

// Lexical components: repeated and trailing separators and inner "." parts vanish; a leading
// "/" and a leading "." stay, as the first component.
std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  if (path.starts_with('/')) {
    parts.push_back("/");
  } else if (path == "." || path.starts_with("./")) {
    parts.push_back(".");
  }
  std::size_t pos = 0;
  // The <= scans the piece after the last slash too; "/a//b/" gives ["/", "a", "b"].
  while (pos <= path.size()) {
    const std::size_t slash = std::min(path.find('/', pos), path.size());
    const std::string_view part = path.substr(pos, slash - pos);
    if (!part.empty() && part != ".") parts.push_back(part);
    pos = slash + 1;
  }
  return parts;
}

std::string join(const std::vector<std::string_view>& parts, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    // No separator is added after "/", so ["/", "a"] joins to "/a", not "//a".
    if (!out.empty() && out.back() != '/') out += '/';
    out += parts[i];
  }
  return out;
}

}  // namespace

std::string update_folder_path(const std::optional<std::string>& tmpdir) {
  // An empty TMPDIR stays empty, so the result is the relative "quilora-update".
  std::string folder = tmpdir.value_or("/tmp");
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "quilora-update";
}

std::string_view download_file_name(std::string_view file) {
  const std::size_t slash = file.rfind('/');
  return slash == std::string_view::npos ? file : file.substr(slash + 1);
}

std::optional<std::string> usable_appimage(const std::optional<std::string>& appimage) {
  if (!appimage || appimage->empty() || !platform::json::is_valid_utf8(*appimage)) {
    return std::nullopt;
  }
  return appimage;
}

std::optional<StagingPlan> staging_plan(std::string_view target) {
  const std::vector<std::string_view> parts = components(target);
  // "" and separator-only paths such as "//" leave no component, or only "/", to act as a parent.
  if (parts.empty() || (parts.size() == 1 && parts[0] == "/")) return std::nullopt;

  const std::string_view last = parts.back();
  const bool usable =
      last != ".." && last != "." && last != "/" && platform::json::is_valid_utf8(last);
  // A last part of ".." or one that is not valid UTF-8 falls back to "app": "/opt/x/.." stages
  // ".app.new" in "/opt/x".
  const std::string name = "." + std::string(usable ? last : "app") + ".new";

  StagingPlan plan;
  // A one-part relative target such as "app" leaves the parent empty, meaning the working
  // directory, and staging is just ".app.new".
  plan.parent = join(parts, parts.size() - 1);
  // A root parent already ends in '/', so "/app" stages "/.app.new".
  plan.staging = plan.parent.empty()         ? name
                 : plan.parent.back() == '/' ? plan.parent + name
                                             : plan.parent + "/" + name;
  return plan;
}

}  // namespace quilora::update
