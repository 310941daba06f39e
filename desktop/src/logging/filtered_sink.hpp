#pragma once
// The process's log sink: filters records by target and level, one line per record.

#include <mutex>
#include <ostream>
#include <string>

#include <spdlog/sinks/base_sink.h>

#include "desktop/src/logging/filter.hpp"

namespace quilora::logging {

// Maps spdlog's levels onto the filter's; critical counts as error.
Level to_level(spdlog::level::level_enum level);
spdlog::level::level_enum to_spdlog(Level level);

// "2024-06-11T09:30:00.123456Z  INFO target: message" (UTC, level right-aligned to five).
std::string format_record(const spdlog::details::log_msg& msg);

// The target of a record is the name of the logger that emitted it. Safe for any number of
// threads; every line is flushed at once.
class FilteredSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  FilteredSink(Filter filter, std::ostream& out) : filter_(std::move(filter)), out_(out) {}

  // Immutable after construction, so readable without the sink's lock.
  const Filter& filter() const { return filter_; }

 private:
  void sink_it_(const spdlog::details::log_msg& msg) override;
  void flush_() override;

  const Filter filter_;
  std::ostream& out_;
};

}  // namespace quilora::logging
