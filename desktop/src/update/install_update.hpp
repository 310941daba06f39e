#pragma once
// Downloads and verifies a build (streamed to a file, never whole in memory), puts it in place
// of the running program (or of the AppImage it runs from) and restarts into it. On success the
// process ends inside the call.

#include <string>
#include <string_view>

#include "platform/base/expected.hpp"
#include "updater/fetch.hpp"
#include "updater/update_info.hpp"

namespace quilora::update {

// Verifies with the built-in release key and the standard deadlines. Returns only on failure,
// with the text to show.
platform::Expected<void, std::string> install_update(const updater::UpdateInfo& info);

// The same with an explicit key and deadlines (tests sign their own builds).
platform::Expected<void, std::string> install_update(const updater::UpdateInfo& info,
                                                     std::string_view public_key_pem,
                                                     const updater::FetchDeadlines& deadlines);

}  // namespace quilora::update
