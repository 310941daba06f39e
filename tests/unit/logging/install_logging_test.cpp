/*
 * Tests the one-time, process-wide logging installation and reading SPDLOG_LEVEL. The first test
 * runs the whole sequence. Loggers drop records before installation. The first install_logging
 * call wins and later calls return false. After that, named loggers, the spdlog default logger,
 * its clones and platform::log::target loggers all pass through the one installed filter. The
 * second test checks that filter_text_from_environment returns the variable's text only when it is
 * set and valid UTF-8.
 */
#include "desktop/src/logging/install_logging.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include <spdlog/spdlog.h>

#include "desktop/src/logging/targets.hpp"
#include "platform/log/log.hpp"

namespace quilora::logging {
namespace {

// Installation is process-wide and one-way, so the whole story runs in one test.
TEST(InstallLogging, InstallsOnceAndRoutesEveryLoggerThroughTheFilter) {
  // Before installation a logger drops everything.
  logger("quilora::early")->error("nobody hears this");

  std::ostringstream out;
  std::ostringstream ignored;
  // Info everywhere, with the router target raised to error.
  ASSERT_TRUE(install_logging(build_filter("info,platform::router=error", ignored), out));
  std::ostringstream second;
  EXPECT_FALSE(install_logging(build_filter("trace", ignored), second));
  // The no-argument form is refused as well once a filter is installed.
  EXPECT_FALSE(install_logging());

  auto api = logger("quilora::api");
  // Asking for the same name twice gives back the same shared logger.
  EXPECT_EQ(api, logger("quilora::api"));
  // Debug is below the filter's info, so the logger already reports it as off.
  EXPECT_FALSE(api->should_log(spdlog::level::debug));
  api->info("from api");
  spdlog::info("from the default logger");
  // Code that cannot reach `logger` clones the default one under its own target.
  auto connection = spdlog::default_logger()->clone(std::string(kHttpConnectionTarget));
  // The connection target stays at warn even though the text sets info everywhere, so this record
  // is dropped.
  connection->info("pool detail");
  connection->warn("pool trouble");
  // Module loggers of platform code carry their module path, which directives match.
  platform::log::target("platform::router")->warn("router detail");
  platform::log::target("platform::router")->error("router trouble");
  platform::log::target("platform::reactive")->info("from the runtime");
  platform::log::target(kHttpConnectionTarget)->info("pool detail, again");

  const std::string text = out.str();
  // The refused installation never writes to the stream it was given.
  EXPECT_EQ(second.str(), "");
  EXPECT_EQ(text.find("nobody hears this"), std::string::npos);
  EXPECT_NE(text.find(" INFO quilora::api: from api\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" INFO quilora: from the default logger\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("pool detail"), std::string::npos) << text;
  EXPECT_NE(text.find(" WARN platform::http::connection: pool trouble\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find("router detail"), std::string::npos) << text;
  // The router's warn record is dropped and its error record kept, because the router directive is
  // more specific than the bare info.
  EXPECT_NE(text.find("ERROR platform::router: router trouble\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" INFO platform::reactive: from the runtime\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("pool detail, again"), std::string::npos) << text;
}

TEST(FilterTextFromEnvironment, UnsetOrInvalidUtf8IsEmpty) {
  struct Case {
    const char* value;  // nullptr: unset
    std::string expected;
  };
  const Case cases[] = {
      {nullptr, ""},
      {"debug,quilora=trace", "debug,quilora=trace"},
      {"caf\xC3\xA9=info", "caf\xC3\xA9=info"},
      {"debug,\xFF", ""},
  };
  for (const Case& c : cases) {
    if (c.value) {
      // The final 1 overwrites any value left by an earlier case.
      setenv("SPDLOG_LEVEL", c.value, 1);
    } else {
      unsetenv("SPDLOG_LEVEL");
    }
    EXPECT_EQ(filter_text_from_environment(), c.expected);
  }
  // Unset the variable again so later tests do not inherit it.
  unsetenv("SPDLOG_LEVEL");
}

}  // namespace
}  // namespace quilora::logging
