#pragma once
// The demo marketplace's own release channel: an update manifest at "/downloads/latest.json"
// and, when a newer version is offered, the build it names, signed at start with the demo key
// (demo-update-key.pem beside this file: a demo key, never the release key). The program built
// for the demo (target quilora-demo) checks this manifest and trusts this key.
//
//   auto release = DemoUpdateRelease::prepare({.key_file = ..., .build_file = ..., .offered_version = "0.2.3"});
//   market.set_downloads([&](std::string_view path) { return release->answer(path, market.base_url()); });

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"

namespace quilora::mock {

struct DemoUpdateOptions {
  std::filesystem::path key_file;  // PEM (PKCS #8) Ed25519 private key
  // The build the manifest offers; read and signed once at start. Needed with offered_version.
  std::optional<std::filesystem::path> build_file;
  std::string current_version;  // what the manifest says while nothing is offered
  // A newer version to offer, once: after its build has been fetched the manifest says
  // current_version again, so the restarted window shows no banner.
  std::optional<std::string> offered_version;
};

class DemoUpdateRelease {
 public:
  static platform::Expected<std::unique_ptr<DemoUpdateRelease>, std::string> prepare(
      const DemoUpdateOptions& options);

  // The answer for a path under "/downloads/" (the manifest or the build), none for others.
  // Safe to call from the server's threads.
  std::optional<FileReply> answer(std::string_view path, const std::string& base_url);

  // The manifest as served now.
  std::string manifest(const std::string& base_url) const;

  static constexpr std::string_view kBuildName = "quilora-demo-linux-x86_64";

 private:
  DemoUpdateRelease() = default;

  std::string current_version_;
  std::optional<std::string> offered_version_;
  std::shared_ptr<const std::string> build_;
  std::string sha256_hex_;
  std::string signature_base64_;
  std::atomic<bool> offer_taken_{false};
};

}  // namespace quilora::mock
