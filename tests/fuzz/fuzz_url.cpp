// The URL reader: any text as an absolute URL, and relative to a fixed base; an http or https
// URL it accepts (the only kinds the transport sends) serialises to a text that reads back the
// same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/http/url.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const auto base = platform::http::parse_url("http://127.0.0.1:3000/api/v1/listings?page=1");
  for (const platform::http::Url* b : {static_cast<const platform::http::Url*>(nullptr), &*base}) {
    auto url = platform::http::parse_url(text, b);
    if (!url) continue;
    (void)url->without_fragment();
    (void)url->effective_port();
    if (!url->is_http()) continue;
    const auto again = platform::http::parse_url(url->href());
    if (!again || again->href() != url->href()) std::abort();
  }
  (void)platform::http::percent_encode_component(text);
  return 0;
}
