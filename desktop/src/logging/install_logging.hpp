#pragma once
// The process-wide log sink and the loggers that write through it.
//
// A record's target is its logger's name, a module path such as "quilora::api" or
// "platform::http::connection". Filter directives come from SPDLOG_LEVEL.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <spdlog/logger.h>

#include "desktop/src/logging/filter.hpp"

namespace quilora::logging {

// SPDLOG_LEVEL's text; unset or not valid UTF-8 gives the empty text.
std::string filter_text_from_environment();

// Installs the process-wide sink unless one is installed already (then does nothing and returns
// false): the filter from the environment (bad directives reported on stderr), records to
// stdout. Also makes spdlog's default logger (target "quilora") write through it.
bool install_logging();

// The same with a given filter and output; for tests and tools.
bool install_logging(Filter filter, std::ostream& out);

// The logger for `target`, created on first use with the threshold the filter gives it. Before
// logging is installed it is a logger without sinks that drops every record (and is not kept).
std::shared_ptr<spdlog::logger> logger(std::string_view target);

}  // namespace quilora::logging
