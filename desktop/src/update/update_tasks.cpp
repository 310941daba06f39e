#include "desktop/src/update/update_tasks.hpp"

#include "platform/async/run_blocking.hpp"
#include "desktop/src/update/update_log.hpp"

namespace quilora::update {
namespace {

using platform::async::Task;

// Installs through the blocking pool; a failure text or a failed job becomes Failed. Returns
// the failure text, if there was one, for the caller's own log line.
Task<std::optional<std::string>> install_in_background(StatusSignal status,
                                                       updater::UpdateInfo info,
                                                       UpdateServices services) {
  auto job = [install = std::move(services.install), info = std::move(info)] {
    return install(info);
  };
  Task<InstallResult> pending = platform::async::run_blocking(std::move(job));
  std::optional<InstallResult> result;
  try {
    result.emplace(co_await std::move(pending));
  } catch (...) {
    // Left alone, the banner would claim to be downloading for ever.
    status.set(status::Failed{"update task failed"});
    co_return std::nullopt;
  }
  if (*result) co_return std::nullopt;  // only a build that did not end the process gets here
  status.set(status::Failed{result->error()});
  co_return result->error();
}

}  // namespace

Task<void> update_check_task(StatusSignal status, UpdateServices services) {
  auto job = [check = services.check] { return check(); };
  Task<CheckResult> pending = platform::async::run_blocking(std::move(job));
  std::optional<CheckResult> result;
  try {
    result.emplace(co_await std::move(pending));
  } catch (...) {
  }
  if (!result) {
    log_update_line("check task failed");
    status.set(status::Failed{"update check task failed"});
    co_return;
  }
  if (!*result) {
    const std::string reason = result->error().to_string();
    log_update_line("check failed: " + reason);
    status.set(status::Failed{reason});
    co_return;
  }
  if (!result->value()) {
    log_update_line("up to date (" + services.current_version + ")");
    status.set(status::UpToDate{});
    co_return;
  }

  updater::UpdateInfo info = std::move(*result->value());
  log_update_line(info.version + " available (running " + services.current_version + ")");
  if (!auto_update_requested(services.auto_update_setting())) {
    status.set(status::Available{std::move(info)});
    co_return;
  }
  log_update_line("QUILORA_AUTO_UPDATE set \u2014 applying without prompting");
  status.set(status::Installing{});
  Task<std::optional<std::string>> installing =
      install_in_background(status, std::move(info), std::move(services));
  if (auto failure = co_await std::move(installing)) log_update_line("apply failed: " + *failure);
}

Task<void> apply_update_task(StatusSignal status, updater::UpdateInfo info,
                             UpdateServices services) {
  Task<std::optional<std::string>> installing =
      install_in_background(status, std::move(info), std::move(services));
  co_await std::move(installing);
}

}  // namespace quilora::update
