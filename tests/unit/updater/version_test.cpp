/*
 * Pins compare_versions, which says whether a candidate version text is newer than the current
 * one, and parse_version, on which it builds. The table covers trimming of Unicode whitespace and
 * leading v's of either case, padding to three numbers and ignoring further ones. It also covers
 * refusing unparseable or 64-bit-overflowing input as not newer, and ranking a release above a
 * pre-release or '+'-tagged text with the same numbers.
 */
#include "updater/version.hpp"

#include <gtest/gtest.h>

namespace quilora::updater {
namespace {

struct VersionCase {
  const char* candidate;
  const char* current;
  bool newer;
};

// rc.2 against rc.1 is not newer: pre-release labels are only flagged, never ranked.
TEST(CompareVersions, FollowsTheReleaseRules) {
  const VersionCase cases[] = {
      {"0.2.3", "0.2.2", true},
      {"0.2.2", "0.2.2", false},
      {"v0.2.2", "0.2.2", false},
      {"  0.2.2 \n", "0.2.2", false},
      {"vVv0.2.3", "0.2.2", true},
      {"\u3000\u00a00.2.3\u2003", "0.2.2", true},  // Unicode spaces are trimmed too
      {"0.3", "0.2.9", true},
      {"1.2", "1.2.0", false},
      {"1.2.0", "1.2", false},
      {"1.2.3.9", "1.2.3", false},
      {"1.2.3", "1.2.3-beta", true},
      {"1.2.3-beta", "1.2.3", false},
      {"1.2.3-rc.2", "1.2.3-rc.1", false},
      {"1.2.4-beta", "1.2.3", true},
      {"1.2.3+build-7", "1.2.3", false},
      {"1.2.3", "1.2.3+build-7", true},
      {"1.2.3+build7", "1.2.3", false},
      {"1.x.0", "1.0.0", false},
      {"", "0.2.2", false},
      {"abc", "0.2.2", false},
      {"18446744073709551616.0.0", "0.2.2", false},
      {"18446744073709551615.0.0", "0.2.2", true},
      {"0.10.0", "0.9.0", true},
      {"007.0.0", "6.9.9", true},
      {"1.+2.0", "1.0.0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compare_versions(c.candidate, c.current), c.newer)
        << '"' << c.candidate << "\" against \"" << c.current << '"';
  }
}

// An empty part and a part led by a space both parse as 0, so "1..3" is 1.0.3; leading zeros only
// add digits, so "0042" is 42.
TEST(ParseVersion, PadsDropsAndFlags) {
  EXPECT_EQ(parse_version("1"), (Version{{1, 0, 0}, false}));
  EXPECT_EQ(parse_version("1.2.3.4"), (Version{{1, 2, 3}, false}));
  EXPECT_EQ(parse_version("1.2.3+meta-data"), (Version{{1, 2, 3}, true}));
  EXPECT_EQ(parse_version("1..3"), (Version{{1, 0, 3}, false}));
  EXPECT_EQ(parse_version_part(" 1"), 0u);
  EXPECT_EQ(parse_version_part("0042"), 42u);
}

}  // namespace
}  // namespace quilora::updater
