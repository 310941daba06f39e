#include "updater/download.hpp"

#include <cstdint>
#include <span>

#include "updater/verify.hpp"

namespace quilora::updater {

platform::Expected<BuildBytes, UpdateError> download_and_verify(std::string_view public_key_pem,
                                                                const UpdateInfo& info,
                                                                const FetchDeadlines& deadlines) {
  auto body = fetch(info.url, kBuildBodyCap, deadlines);
  if (!body) return platform::unexpected(std::move(body).error());

  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body->data()),
                                            body->size());
  if (auto verified = verify_build(public_key_pem, info, bytes); !verified) {
    return platform::unexpected(std::move(verified).error());
  }
  return std::move(*body);
}

}  // namespace quilora::updater
