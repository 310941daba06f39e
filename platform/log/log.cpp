#include "platform/log/log.hpp"

#include <mutex>
#include <string>

#include <spdlog/spdlog.h>

namespace platform::log {

std::shared_ptr<spdlog::logger> target(std::string_view module_path) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const std::string name(module_path);
  auto fallback = spdlog::default_logger();
  if (auto found = spdlog::get(name); found && found->sinks() == fallback->sinks()) return found;
  // A clone keeps the default logger's sinks and level; the sink makes the exact check.
  auto made = fallback->clone(name);
  spdlog::drop(name);
  try {
    spdlog::register_logger(made);
  } catch (const spdlog::spdlog_ex&) {
    // Registered by another thread meanwhile: this one serves all the same.
  }
  return made;
}

}  // namespace platform::log
