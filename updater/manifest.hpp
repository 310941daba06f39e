#pragma once
// The release manifest: one JSON document naming the latest version and a build per platform.

#include <map>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"
#include "platform/json/describe.hpp"
#include "platform/json/read_error.hpp"

namespace quilora::updater {

struct PlatformAsset {
  std::string file;
  std::string sha256;     // hexadecimal; empty means no digest test
  std::string signature;  // base64 of the 64-byte Ed25519 signature over the build
  std::string url;
};

struct Manifest {
  std::string version;
  std::string channel;
  std::string notes;
  std::string pub_date;
  std::map<std::string, PlatformAsset> platforms;
};

constexpr auto json_fields(platform::json::Type<PlatformAsset>) {
  namespace j = platform::json;
  return j::record("PlatformAsset", j::required("file", &PlatformAsset::file),
                   j::with_default("sha256", &PlatformAsset::sha256),
                   j::with_default("signature", &PlatformAsset::signature),
                   j::with_default("url", &PlatformAsset::url));
}

constexpr auto json_fields(platform::json::Type<Manifest>) {
  namespace j = platform::json;
  return j::record("Manifest", j::required("version", &Manifest::version),
                   j::with_default("channel", &Manifest::channel),
                   j::with_default("notes", &Manifest::notes),
                   j::with_default("pub_date", &Manifest::pub_date),
                   j::with_default("platforms", &Manifest::platforms));
}

// Reads the manifest from the raw body; invalid UTF-8 becomes U+FFFD first. The error is the
// reader's message with its line and column.
platform::Expected<Manifest, platform::json::ReadError> read_manifest(std::string_view body);

}  // namespace quilora::updater
