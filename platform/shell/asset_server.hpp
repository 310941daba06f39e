#pragma once
// What the private scheme answers for a request path: the page at "/", files of the asset folder
// elsewhere, 404 for everything else. Pure, so it is tested without a webview.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace platform::shell {

struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::string body;
};

class AssetServer {
 public:
  // `page` makes the page anew for each request (it carries the content rendered so far).
  using PageSource = std::function<std::string()>;
  AssetServer(std::filesystem::path folder, PageSource page);

  AssetResponse serve(std::string_view request_path) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  PageSource page_;
};

}  // namespace platform::shell
