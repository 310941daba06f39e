#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"
#include "updater/fetch.hpp"
#include "updater/update_error.hpp"
#include "updater/update_info.hpp"

namespace quilora::updater {

// The downloaded build: raw bytes, not text.
using BuildBytes = std::string;

// Fetches `info.url` and returns the build only when its digest (if the manifest gives one) and
// its signature under `public_key_pem` verify. Errors: Http, HashMismatch, BadSignature.
platform::Expected<BuildBytes, UpdateError> download_and_verify(
    std::string_view public_key_pem, const UpdateInfo& info, const FetchDeadlines& deadlines = {});

// The same without holding the build in memory: it is written into `file` (an empty file open
// for writing) and hashed for both tests as it arrives. Returns its size. A failed write is an
// Io error; on any failure the file's content means nothing.
platform::Expected<std::uint64_t, UpdateError> download_and_verify_into(
    int file, std::string_view public_key_pem, const UpdateInfo& info,
    const FetchDeadlines& deadlines = {});

}  // namespace quilora::updater
