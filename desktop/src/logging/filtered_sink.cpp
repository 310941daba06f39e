/*
 * Bridges spdlog records to the filter. Levels are mapped both ways, and each record's logger name
 * is checked as its target. Records that pass are written as one UTC-stamped line.
 */
#include "desktop/src/logging/filtered_sink.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace quilora::logging {
namespace {

std::string_view view(spdlog::string_view_t text) { return {text.data(), text.size()}; }

}  // namespace

Level to_level(spdlog::level::level_enum level) {
  switch (level) {
    case spdlog::level::trace: return Level::trace;
    case spdlog::level::debug: return Level::debug;
    case spdlog::level::info: return Level::info;
    case spdlog::level::warn: return Level::warn;
    case spdlog::level::err:
    case spdlog::level::critical: return Level::error;
    // Every other value, spdlog's off included, maps to off, which enabled always rejects.
    default: return Level::off;
  }
}

spdlog::level::level_enum to_spdlog(Level level) {
  switch (level) {
    case Level::trace: return spdlog::level::trace;
    case Level::debug: return spdlog::level::debug;
    case Level::info: return spdlog::level::info;
    case Level::warn: return spdlog::level::warn;
    case Level::error: return spdlog::level::err;
    case Level::off: break;
  }
  return spdlog::level::off;
}

std::string format_record(const spdlog::details::log_msg& msg) {
  using namespace std::chrono;
  const auto since_epoch = msg.time.time_since_epoch();
  const auto secs = duration_cast<seconds>(since_epoch);
  // duration_cast truncates toward zero, so a time 0.25 s before the epoch gives secs 0 and micros
  // -250000; the branch below turns this into t = -1 and micros = 750000.
  auto micros = duration_cast<microseconds>(since_epoch - secs).count();
  std::time_t t = secs.count();
  if (micros < 0) {  // before 1970: keep the fraction positive
    micros += 1'000'000;
    --t;
  }
  std::tm utc{};
  gmtime_r(&t, &utc);
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%06ldZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<long>(micros));

  const std::string_view level = level_name(to_level(msg.level));
  std::string line;
  line.reserve(64 + msg.logger_name.size() + msg.payload.size());
  line += stamp;
  // Right-aligns the level in six columns: a four-letter name gets two spaces and a five-letter
  // name gets one.
  line.append(6 - level.size(), ' ');
  line += level;
  line += ' ';
  line += view(msg.logger_name);
  line += ": ";
  line += view(msg.payload);
  line += '\n';
  return line;
}

void FilteredSink::sink_it_(const spdlog::details::log_msg& msg) {
  // Loggers from logger() are pre-levelled by threshold, but the default logger only by
  // most_verbose, so this is the exact per-target check.
  if (!filter_.enabled(view(msg.logger_name), to_level(msg.level))) return;
  // base_sink holds its mutex around sink_it_, so whole lines from different threads do not
  // interleave.
  out_ << format_record(msg) << std::flush;
}

void FilteredSink::flush_() { out_.flush(); }

}  // namespace quilora::logging
