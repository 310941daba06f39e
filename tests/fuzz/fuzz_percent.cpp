// The percent decoders: the shared one under every combination of its rules, the route texts'
// UTF-8 one and the asset server's. Whatever is encoded decodes back to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frontend/src/lib/route/percent_coding.hpp"
#include "platform/shell/asset_folder.hpp"
#include "platform/text/percent_coding.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int bits = 0; bits < 8; ++bits) {
    const platform::text::DecodeRules rules{.reject_malformed = (bits & 1) != 0,
                                            .reject_nul = (bits & 2) != 0,
                                            .plus_as_space = (bits & 4) != 0};
    auto decoded = platform::text::percent_decode(text, rules);
    if (decoded && decoded->size() > text.size()) std::abort();
  }
  (void)platform::shell::percent_decode(text);
  (void)quilora::percent_decode_utf8(text);

  const std::string encoded =
      platform::text::percent_encode(text, [](unsigned char c) { return c == '%' || c >= 0x80 || c < 0x20; });
  if (platform::text::percent_decode(encoded, {.reject_malformed = true}) != std::string(text)) {
    std::abort();
  }
  for (auto set : {quilora::EncodeSet::Path, quilora::EncodeSet::Query}) {
    (void)quilora::percent_decode_utf8(quilora::percent_encode(text, set));
  }
  return 0;
}
