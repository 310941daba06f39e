#include "platform/router/link_rule.hpp"


#include <cctype>
#include "platform/log/log.hpp"

namespace platform::router {
namespace {

// The scheme of an absolute URL, lower-cased; empty when the text has none.
std::string scheme_of(std::string_view target) {
  const auto colon = target.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(target[i]);
    const bool ok = std::isalpha(c) != 0 || (i > 0 && (std::isdigit(c) != 0 || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
    scheme.push_back(static_cast<char>(std::tolower(c)));
  }
  return scheme;
}

}  // namespace

LinkAction classify_link(std::string_view target) {
  if (target.empty() || target.front() == '#') return LinkAction::Ignore;
  if (target.front() == '/') {
    return target.starts_with("/downloads/") ? LinkAction::Download : LinkAction::Navigate;
  }
  // Only web and mail addresses leave the window: other schemes (file:, javascript:, custom
  // handlers) would hand a page's text to arbitrary programs.
  const std::string scheme = scheme_of(target);
  if (scheme == "http" || scheme == "https" || scheme == "mailto") return LinkAction::External;
  return LinkAction::Ignore;
}

void follow_link(const std::string& target, const Navigator& navigator, const LinkHooks& hooks) {
  switch (classify_link(target)) {
    case LinkAction::Navigate:
      navigator.push(target);
      break;
    case LinkAction::Download:
      if (hooks.open_download) hooks.open_download(target);
      break;
    case LinkAction::External:
      if (hooks.open_external) hooks.open_external(target);
      break;
    case LinkAction::Ignore:
      if (!target.empty() && target.front() != '#') platform::log::target("platform::router")->warn("link target ignored: {}", target);
      break;
  }
}

}  // namespace platform::router
