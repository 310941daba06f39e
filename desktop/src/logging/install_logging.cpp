#include "desktop/src/logging/install_logging.hpp"

#include <cstdlib>
#include <iostream>
#include <mutex>

#include <glib.h>
#include <spdlog/spdlog.h>

#include "desktop/src/logging/filtered_sink.hpp"
#include "desktop/src/logging/targets.hpp"

namespace quilora::logging {
namespace {

// The one process-wide sink; set once, never replaced.
struct Installed {
  std::mutex mutex;
  std::shared_ptr<FilteredSink> sink;
};

Installed& installed() {
  static Installed state;
  return state;
}

std::shared_ptr<spdlog::logger> make_logger(const std::string& name,
                                           const std::shared_ptr<FilteredSink>& sink) {
  auto made = std::make_shared<spdlog::logger>(name, sink);
  made->set_level(to_spdlog(sink->filter().threshold(name)));
  return made;
}

// The filter is only built (and bad directives reported) when this call installs the sink.
template <class MakeFilter>
bool install_once(MakeFilter make_filter, std::ostream& out) {
  Installed& state = installed();
  std::lock_guard lock(state.mutex);
  if (state.sink) return false;
  state.sink = std::make_shared<FilteredSink>(make_filter(), out);

  // Loggers cloned from the default one (code that cannot reach `logger`) inherit its level,
  // so let through whatever any directive might admit and leave the exact check to the sink.
  auto fallback = make_logger(std::string(kDefaultTarget), state.sink);
  fallback->set_level(to_spdlog(state.sink->filter().most_verbose()));
  spdlog::set_default_logger(std::move(fallback));
  return true;
}

}  // namespace

std::string filter_text_from_environment() {
  const char* value = std::getenv("SPDLOG_LEVEL");
  if (value == nullptr || !g_utf8_validate(value, -1, nullptr)) return {};
  return value;
}

bool install_logging() {
  return install_once(
      [] { return build_filter(filter_text_from_environment(), std::cerr); }, std::cout);
}

bool install_logging(Filter filter, std::ostream& out) {
  return install_once([&filter] { return std::move(filter); }, out);
}

std::shared_ptr<spdlog::logger> logger(std::string_view target) {
  Installed& state = installed();
  std::lock_guard lock(state.mutex);
  std::string name(target);
  if (!state.sink) {
    auto silent = std::make_shared<spdlog::logger>(name);
    silent->set_level(spdlog::level::off);
    return silent;
  }
  if (auto existing = spdlog::get(name)) return existing;
  auto made = make_logger(name, state.sink);
  spdlog::register_logger(made);
  return made;
}

}  // namespace quilora::logging
