// The key and signature texts of an update: the public key's PEM text, the base64 signature
// and the whole verification, with the input split into key text, signature text and build.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "updater/base64.hpp"
#include "updater/public_key.hpp"
#include "updater/update_info.hpp"
#include "updater/verify.hpp"

namespace {

// Splits off the text before the first NUL byte.
std::string_view take_field(std::string_view& rest) {
  const std::size_t nul = rest.find('\0');
  const std::string_view field = rest.substr(0, nul);
  rest = nul == std::string_view::npos ? std::string_view{} : rest.substr(nul + 1);
  return field;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  const std::string_view key = take_field(rest);
  const std::string_view signature = take_field(rest);
  const std::string_view sha256 = take_field(rest);

  (void)quilora::updater::pem_body_lines(key);
  (void)quilora::updater::decode_public_key(key);
  (void)quilora::updater::decode_base64(signature);

  quilora::updater::UpdateInfo info;
  info.signature = std::string(signature);
  info.sha256 = std::string(sha256);
  const auto* build = reinterpret_cast<const std::uint8_t*>(rest.data());
  (void)quilora::updater::verify_build(key, info, std::span<const std::uint8_t>(build, rest.size()));
  return 0;
}
