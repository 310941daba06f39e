/*
 * Fetches and verifies a build in one of two ways. One collects the whole body in memory and
 * passes it to verify_build afterwards. The other streams each piece through a sink that writes it
 * to a file descriptor and feeds a BuildVerifier, and the verdict then comes from finish once the
 * transfer ends.
 */
#include "updater/download.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <span>

#include "updater/build_verifier.hpp"
#include "updater/verify.hpp"

namespace quilora::updater {
namespace {

// Repeats write until every byte is out, since write may accept only part of the buffer. It
// retries on EINTR and returns the errno of any other failure, or 0.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

}  // namespace

platform::Expected<BuildBytes, UpdateError> download_and_verify(std::string_view public_key_pem,
                                                                const UpdateInfo& info,
                                                                const FetchDeadlines& deadlines) {
  BuildBytes body;
  auto keep = [&body](std::string_view piece) {
    body.append(piece);
    return true;
  };
  if (auto got = fetch_streamed(info.url, kBuildBodyCap, keep, deadlines); !got)
    return platform::unexpected(std::move(got).error());

  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(body.data()),
                                            body.size());
  if (auto verified = verify_build(public_key_pem, info, bytes); !verified) {
    return platform::unexpected(std::move(verified).error());
  }
  return body;
}

platform::Expected<std::uint64_t, UpdateError> download_and_verify_into(
    int file, std::string_view public_key_pem, const UpdateInfo& info,
    const FetchDeadlines& deadlines) {
  // Written and hashed as it arrives: the build is read once, from the network.
  BuildVerifier verifier(public_key_pem, info);
  std::uint64_t size = 0;
  int write_error = 0;
  auto store = [&](std::string_view piece) {
    // The piece is written before it is hashed, so only bytes that reached the file are counted
    // and verified. Returning false stops the transfer.
    write_error = write_all(file, piece);
    if (write_error != 0) return false;
    verifier.update({reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size()});
    size += piece.size();
    return true;
  };
  auto got = fetch_streamed(info.url, kBuildBodyCap, store, deadlines);
  // This is checked before got because a stopped sink makes the fetch error say only that the body
  // failed, while write_error holds the actual errno.
  if (write_error != 0) return platform::unexpected(UpdateError::io(write_error));
  if (!got) return platform::unexpected(std::move(got).error());
  if (auto verified = verifier.finish(); !verified) {
    return platform::unexpected(std::move(verified).error());
  }
  return size;
}

}  // namespace quilora::updater
