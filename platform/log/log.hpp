#pragma once
// Module loggers: every record carries the module path of the code that logs it as its target
// ("platform::reactive", "quilora::lib", ...), which the process's filter directives match.
//
//   platform::log::target("platform::router")->warn("link target ignored: {}", href);
//
// The logger writes through the default logger's sinks (the filtered sink once the program has
// installed logging), and follows them when they are replaced later.

#include <memory>
#include <string_view>

#include <spdlog/logger.h>

namespace platform::log {

std::shared_ptr<spdlog::logger> target(std::string_view module_path);

}  // namespace platform::log
