// The update manifest: any body, as the updater reads it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "updater/manifest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  auto manifest = quilora::updater::read_manifest(body);
  if (manifest) {
    for (const auto& [name, asset] : manifest->platforms) (void)(name.size() + asset.url.size());
  }
  return 0;
}
