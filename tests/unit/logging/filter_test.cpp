#include "desktop/src/logging/filter.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "desktop/src/logging/targets.hpp"

namespace quilora::logging {
namespace {

constexpr std::string_view kConnection = kHttpConnectionTarget;

struct Expectation {
  std::string_view target;
  Level threshold;
};

struct FilterCase {
  std::string_view text;
  std::vector<Expectation> thresholds;
  std::string stderr_text;
};

TEST(BuildFilter, ThresholdsPerTargetAndReportedPieces) {
  const FilterCase cases[] = {
      // Unset or empty: info everywhere, the connection layer at warn.
      {"", {{"quilora::api", Level::info}, {"", Level::info}, {kConnection, Level::warn}}, ""},
      {",,,", {{"quilora::api", Level::info}, {kConnection, Level::warn}}, ""},
      {"debug", {{"quilora::api", Level::debug}, {kConnection, Level::warn}}, ""},
      // A valid directive was given, so the default info does not apply to other targets.
      {"quilora::api=debug,bogus=loud",
       {{"quilora::api", Level::debug}, {"quilora::api::records", Level::debug},
        {"quilora::pages", Level::off}, {kConnection, Level::warn}},
       "ignoring `bogus=loud`: invalid level `loud`: expected off, error, warn, info, debug or "
       "trace\n"},
      // Only invalid pieces: as if unset, each one reported once.
      {"=x, ,a=",
       {{"quilora", Level::info}, {kConnection, Level::warn}},
       "ignoring `=x`: invalid level `x`: expected off, error, warn, info, debug or trace\n"
       "ignoring `a=`: invalid level ``: expected off, error, warn, info, debug or trace\n"},
      // The fixed directive replaces the variable's one for the same target, but not for a
      // longer one below it.
      {"trace,platform::http::connection=trace,platform::http::connection::pool=debug",
       {{kConnection, Level::warn}, {"platform::http::connection::pool", Level::debug},
        {"platform::http::client", Level::trace}},
       ""},
      {"platform::http::connection=off", {{kConnection, Level::warn}}, ""},
      // The most specific directive decides: longest matching target, a bare level last.
      {"warn,platform=debug,platform::http=error",
       {{"platform::http::client", Level::error}, {"platform::reactive", Level::debug},
        {"platform", Level::debug}, {"plat", Level::warn}, {"quilora", Level::warn}},
       ""},
      // A later directive for the same target replaces the earlier one.
      {"quilora=trace,quilora=error", {{"quilora::ui", Level::error}}, ""},
      // Directives with span filters never match a record, yet count as given.
      {"[request]=trace", {{"quilora", Level::off}, {kConnection, Level::warn}}, ""},
      {" debug , quilora::api = info ", {{"quilora", Level::debug}}, 
       "ignoring ` quilora::api = info `: invalid character ` ` in target\n"},
  };
  for (const FilterCase& c : cases) {
    std::ostringstream errors;
    const Filter filter = build_filter(c.text, errors);
    for (const Expectation& e : c.thresholds) {
      EXPECT_EQ(filter.threshold(e.target), e.threshold)
          << "text \"" << c.text << "\", target \"" << e.target << '"';
    }
    EXPECT_EQ(errors.str(), c.stderr_text) << c.text;
  }
}

TEST(Filter, EnabledAndMostVerbose) {
  std::ostringstream errors;
  const Filter filter = build_filter("quilora=info,platform::http=debug", errors);
  EXPECT_TRUE(filter.enabled("quilora::api", Level::info));
  EXPECT_FALSE(filter.enabled("quilora::api", Level::debug));
  EXPECT_TRUE(filter.enabled(kConnection, Level::error));
  EXPECT_FALSE(filter.enabled(kConnection, Level::info));
  EXPECT_FALSE(filter.enabled("elsewhere", Level::error));
  EXPECT_FALSE(filter.enabled("quilora", Level::off));
  EXPECT_EQ(filter.most_verbose(), Level::debug);
}

}  // namespace
}  // namespace quilora::logging
