/*
 * Answers one request path: the page paths get a freshly made page, and any other path is resolved
 * in the asset folder and read whole. A failed lookup, open or read gives the same plain-text 404.
 */
#include "platform/shell/asset_server.hpp"

#include <fstream>
#include <iterator>

#include "platform/shell/asset_folder.hpp"
#include "platform/shell/content_type.hpp"

namespace platform::shell {

AssetServer::AssetServer(std::filesystem::path folder, PageSource page)
    : folder_(std::move(folder)), page_(std::move(page)) {}

AssetResponse AssetServer::serve(std::string_view request_path) const {
  // Empty, "/" and "/index.html" all mean the page. page_ is called on each request, and an empty
  // PageSource gives an empty body.
  if (request_path.empty() || request_path == "/" || request_path == "/index.html") {
    return {200, std::string(content_type_for("index.html")), page_ ? page_() : std::string()};
  }
  const AssetResponse not_found{404, "text/plain; charset=utf-8", "Not Found"};
  const auto file = resolve_asset(folder_, request_path);
  if (!file) return not_found;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return not_found;
  std::string body{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A stream error partway through the file also gives 404 rather than a cut-off body.
  if (in.bad()) return not_found;
  // The name asked for decides the type, not where a link inside the folder points.
  const auto decoded = percent_decode(request_path);
  // Falls back to the resolved file's own name only when decoding yields nothing.
  return {200, std::string(content_type_for(decoded ? *decoded : file->string())), std::move(body)};
}

}  // namespace platform::shell
