/*
 * Tests FilteredSink, an spdlog sink that filters records with its own Filter and writes each
 * admitted one as a single line. A line holds a UTC stamp with six fraction digits and Z, the
 * level padded to five characters, the logger name as target and the message. sink_for builds the
 * filter from text and discards its error report. The tests cover filtering with the loggers
 * themselves wide open, format_record for a fixed time, and whole lines from concurrent writers.
 */
#include "desktop/src/logging/filtered_sink.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <spdlog/logger.h>

namespace quilora::logging {
namespace {

// getline drops each newline and yields no empty entry after the final one.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::shared_ptr<FilteredSink> sink_for(std::string_view filter_text, std::ostream& out) {
  std::ostringstream errors;
  // The filter texts here are valid, so the error stream is discarded.
  return std::make_shared<FilteredSink>(build_filter(filter_text, errors), out);
}

TEST(FilteredSink, WritesAdmittedRecordsAsStampLevelTargetMessage) {
  std::ostringstream out;
  auto sink = sink_for("", out);
  // Logger levels wide open: the sink alone must do the filtering.
  spdlog::logger api("quilora::api", sink);
  spdlog::logger connection("platform::http::connection", sink);
  api.set_level(spdlog::level::trace);
  connection.set_level(spdlog::level::trace);

  // With an empty filter, info applies everywhere but the connection target, which sits at warn.
  // So the debug and connection info records are dropped, leaving three lines.
  api.debug("hidden");
  api.info("fetched {} listings", 3);
  api.critical("bad");
  connection.info("pool idle");
  connection.warn("connection reset");

  const auto lines = lines_of(out.str());
  ASSERT_EQ(lines.size(), 3u) << out.str();
  const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}Z )");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_search(line, stamp)) << line;
  EXPECT_TRUE(lines[0].ends_with("Z  INFO quilora::api: fetched 3 listings")) << lines[0];
  // spdlog's critical level is written as ERROR.
  EXPECT_TRUE(lines[1].ends_with("Z ERROR quilora::api: bad")) << lines[1];
  EXPECT_TRUE(lines[2].ends_with("Z  WARN platform::http::connection: connection reset"))
      << lines[2];
}

TEST(FilteredSink, FormatsTheTimeInUtc) {
  const auto time = std::chrono::system_clock::time_point(std::chrono::microseconds(
      1'700'000'000'123'456));
  const spdlog::details::log_msg msg(time, {}, "t", spdlog::level::trace, "m");
  // The microseconds survive as the six-digit fraction .123456.
  EXPECT_EQ(format_record(msg), "2023-11-14T22:13:20.123456Z TRACE t: m\n");
}

TEST(FilteredSink, LinesFromManyThreadsStayWhole) {
  std::ostringstream out;
  auto sink = sink_for("debug", out);
  constexpr int kThreads = 4;
  constexpr int kRecords = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // Each thread has its own logger, but all of them share one sink and one output stream.
    threads.emplace_back([&sink, t] {
      spdlog::logger log("worker::" + std::to_string(t), sink);
      log.set_level(spdlog::level::trace);
      for (int i = 0; i < kRecords; ++i) log.debug("record {} of worker {}", i, t);
    });
  }
  for (std::thread& thread : threads) thread.join();

  const auto lines = lines_of(out.str());
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kRecords));
  // The backreference \1 requires the worker number in the target to match the one in the message.
  // Two records spliced into one line would fail this match.
  const std::regex whole(R"(^\S+Z DEBUG worker::(\d): record \d+ of worker \1$)");
  for (const std::string& line : lines) ASSERT_TRUE(std::regex_match(line, whole)) << line;
}

}  // namespace
}  // namespace quilora::logging
