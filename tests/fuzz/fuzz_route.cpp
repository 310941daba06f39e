// The route parser: any path text. A parsed route prints back to a path that parses again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frontend/src/lib/route/parse_route.hpp"
#include "frontend/src/lib/route/route_path.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  auto route = quilora::parse_route(path);
  if (!route) {
    (void)route.error().text();
    return 0;
  }
  const std::string printed = quilora::route_path(*route);
  if (!quilora::parse_route(printed)) std::abort();  // printing always yields a path
  return 0;
}
