/*
 * Parses the body into Manifest through the header's field descriptions, after a lossy UTF-8
 * conversion.
 */
#include "updater/manifest.hpp"

#include "platform/json/read.hpp"
#include "platform/json/utf8.hpp"

namespace quilora::updater {

platform::Expected<Manifest, platform::json::ReadError> read_manifest(std::string_view body) {
  return platform::json::read<Manifest>(platform::json::to_utf8_lossy(body));
}

}  // namespace quilora::updater
