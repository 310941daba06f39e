/*
 * Tests the UTF-8 helpers. is_valid_utf8 must accept empty and well-formed multi-byte text and
 * reject each listed malformed sequence. to_utf8_lossy must keep valid bytes unchanged and put one
 * replacement character in place of each maximal bad subsequence.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json/utf8.hpp"

namespace {

using platform::json::is_valid_utf8;
using platform::json::to_utf8_lossy;

// The UTF-8 encoding of U+FFFD, the standard replacement character.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Utf8, ValidityFollowsTheStandardsLimits) {
  EXPECT_TRUE(is_valid_utf8(""));
  EXPECT_TRUE(is_valid_utf8("plain \xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"));
  for (const char* bad : {"\x80", "\xC0\xAF", "\xC3", "\xE0\x80\x80", "\xED\xA0\x80",
                          "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFF"}) {
    // PrintToString shows the bytes escaped, so a failing case is readable in the test log.
    EXPECT_FALSE(is_valid_utf8(bad)) << testing::PrintToString(std::string(bad));
  }
}

TEST(Utf8, LossyDecodingReplacesEachMaximalBadSubsequence) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"ok \xC3\xA9", "ok \xC3\xA9"},
      {"a\xFF" "b", "a" + kReplacement + "b"},
      {"\xF0\x9F\x98", kReplacement},                   // a cut-off sequence is one fault
      {"\xF0\x9F\x98" "x", kReplacement + "x"},
      {"\xC0\xAF", kReplacement + kReplacement},        // an overlong lead byte never starts one
      {"\xED\xA0\x80", kReplacement + kReplacement + kReplacement},  // nor does a surrogate
      {"\xE2\x82", kReplacement},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_utf8_lossy(c.in), c.out) << testing::PrintToString(c.in);
  }
}

}  // namespace
