#pragma once
// The updater's GET: one fresh blocking client per request, a deadline for the response head and
// a second one for the body. Statuses 400 to 599 fail before any of the body is read.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"
#include "updater/update_error.hpp"

namespace quilora::updater {

// The product always uses the defaults; tests shorten them.
struct FetchDeadlines {
  std::chrono::milliseconds head = std::chrono::seconds(30);
  // The manifest's whole body; for a build, the longest wait for its next byte.
  std::chrono::milliseconds body = std::chrono::seconds(30);
};

inline constexpr std::size_t kManifestBodyCap = std::size_t{1} << 20;  // 1 MiB
inline constexpr std::size_t kBuildBodyCap = std::size_t{512} << 20;   // 512 MiB

// The whole body as bytes, or an Http error with the client's text. A body larger than
// `max_body_bytes` fails like a broken-off one, at the head when its declared length is.
platform::Expected<std::string, UpdateError> fetch(std::string_view url, std::size_t max_body_bytes,
                                                   const FetchDeadlines& deadlines = {});

// A build's GET: the body is handed to `sink` as it arrives and nothing of it is kept, and
// `deadlines.body` only ends a stall, so a large build on a slow link still arrives. A sink
// that returns false ends the call with the client's body text; the sink's owner knows why.
platform::Expected<void, UpdateError> fetch_streamed(
    std::string_view url, std::size_t max_body_bytes,
    const std::function<bool(std::string_view)>& sink, const FetchDeadlines& deadlines = {});

}  // namespace quilora::updater
