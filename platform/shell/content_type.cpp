/*
 * Maps a file name to a MIME type by scanning a fixed extension table, one entry after another.
 */
#include "platform/shell/content_type.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace platform::shell {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTypes{{
    {"html", "text/html; charset=utf-8"},
    {"htm", "text/html; charset=utf-8"},
    {"css", "text/css; charset=utf-8"},
    {"js", "text/javascript; charset=utf-8"},
    {"mjs", "text/javascript; charset=utf-8"},
    {"json", "application/json"},
    {"map", "application/json"},
    {"txt", "text/plain; charset=utf-8"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"ico", "image/x-icon"},
    {"woff", "font/woff"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"wasm", "application/wasm"},
}};

}  // namespace

std::string_view content_type_for(std::string_view file_name) {
  // Only the last segment counts, so with "a.b/file" the dot in the folder name is ignored and no
  // extension is found.
  const std::size_t slash = file_name.rfind('/');
  if (slash != std::string_view::npos) file_name.remove_prefix(slash + 1);
  const std::size_t dot = file_name.rfind('.');
  // A name with no dot, or with its only dot first as in ".css", has no extension and gets
  // application/octet-stream.
  if (dot == std::string_view::npos || dot == 0) return "application/octet-stream";
  // Lowercased copy, so "Logo.PNG" matches "png". The unsigned char parameter keeps tolower
  // defined for bytes above 127.
  std::string extension(file_name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [ext, type] : kTypes) {
    // The first match wins, and every extension appears once.
    if (ext == extension) return type;
  }
  return "application/octet-stream";
}

}  // namespace platform::shell
