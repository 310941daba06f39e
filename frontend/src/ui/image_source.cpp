#include "frontend/src/ui/image_source.hpp"

namespace quilora::ui {
namespace {

bool is_ascii_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The address as the page's URL parser sees it: tabs and line breaks dropped anywhere, C0
// controls and spaces trimmed at both ends ("java\tscript:" is "javascript:" to it).
std::string as_parsed(std::string_view address) {
  std::string out;
  out.reserve(address.size());
  for (char c : address) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  std::size_t begin = 0;
  while (begin < out.size() && blank(out[begin])) ++begin;
  std::size_t end = out.size();
  while (end > begin && blank(out[end - 1])) --end;
  return out.substr(begin, end - begin);
}

// The scheme in lower case, or the empty text for a relative reference.
std::string scheme_of(const std::string& url) {
  if (url.empty() || !is_ascii_alpha(url.front())) return {};
  std::string scheme;
  for (char c : url) {
    if (c == ':') return scheme;
    const bool allowed = is_ascii_alpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    if (!allowed) return {};
    scheme += lower(c);
  }
  return {};  // no colon: a path
}

bool is_inline_image(const std::string& url) {
  constexpr std::string_view kPrefix = "data:image/";
  if (url.size() < kPrefix.size()) return false;
  for (std::size_t i = 0; i < kPrefix.size(); ++i) {
    if (lower(url[i]) != kPrefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string safe_image_source(std::string_view address) {
  const std::string url = as_parsed(address);
  const std::string scheme = scheme_of(url);
  const bool shown = scheme.empty() || scheme == "http" || scheme == "https" || is_inline_image(url);
  return shown ? std::string(address) : std::string();
}

}  // namespace quilora::ui
