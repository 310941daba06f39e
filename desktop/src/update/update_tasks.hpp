#pragma once
// The banner's two tasks. They run on the UI thread, hand the slow work to the blocking pool
// and alone write the banner's status.

#include "desktop/src/update/update_services.hpp"
#include "desktop/src/update/update_status.hpp"
#include "platform/async/task.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::update {

using StatusSignal = platform::reactive::Signal<UpdateStatus>;

// Runs the check once; with QUILORA_AUTO_UPDATE accepted, goes straight on to install.
platform::async::Task<void> update_check_task(StatusSignal status, UpdateServices services);

// Installs what the user accepted; only a failure comes back.
platform::async::Task<void> apply_update_task(StatusSignal status, updater::UpdateInfo info,
                                              UpdateServices services);

}  // namespace quilora::update
