/*
 * Checks percent_decode under three rule sets through a table of named cases. The lenient default
 * keeps malformed escapes, NUL and '+'. The strict rules return nullopt on a malformed escape or
 * any NUL, whether written or decoded. The form rules turn '+' into a space. It also checks
 * percent_encode with a caller's byte predicate and hex_digit_value.
 */
#include "platform/text/percent_coding.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace platform::text {
namespace {

using namespace std::string_literals;

struct DecodeCase {
  const char* name;
  std::string input;
  DecodeRules rules;
  std::optional<std::string> expected;
};

// gtest uses this to show a failing case by its name instead of its raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class PercentDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecode, FollowsTheCallersRules) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(percent_decode(c.input, c.rules), c.expected);
}

constexpr DecodeRules kLenient{};
constexpr DecodeRules kStrict{.reject_malformed = true, .reject_nul = true};
constexpr DecodeRules kForm{.plus_as_space = true};

// The last lambda makes each case's name the test's suffix, so names must be unique identifiers.
// "%2541" decodes %25 to '%' and keeps "41", showing decoding is a single pass.
INSTANTIATE_TEST_SUITE_P(
    Rules, PercentDecode,
    ::testing::Values(
        DecodeCase{"BothCases", "a%2fb%2Fc%e9", kLenient, "a/b/c\xE9"s},
        DecodeCase{"EscapeAtTheVeryEnd", "ab%41", kLenient, "abA"s},
        DecodeCase{"LenientKeepsMalformed", "%%4%zz%4", kLenient, "%%4%zz%4"s},
        DecodeCase{"LenientKeepsNul", "a%00b", kLenient, "a\0b"s},
        DecodeCase{"LenientKeepsPlus", "a+b", kLenient, "a+b"s},
        DecodeCase{"StrictRejectsBadDigit", "a%4g", kStrict, std::nullopt},
        DecodeCase{"StrictRejectsShortEscape", "a%4", kStrict, std::nullopt},
        DecodeCase{"StrictRejectsDecodedNul", "a%00", kStrict, std::nullopt},
        DecodeCase{"StrictRejectsWrittenNul", "a\0b"s, kStrict, std::nullopt},
        DecodeCase{"StrictAcceptsWellFormed", "/a%20b.css", kStrict, "/a b.css"s},
        DecodeCase{"FormTurnsPlusIntoSpace", "a+b%2B", kForm, "a b+"s},
        DecodeCase{"DecodedPercentIsNotDecodedAgain", "%2541", kLenient, "%41"s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PercentEncode, EscapesExactlyTheChosenBytesInUpperCaseHex) {
  const auto space_and_high = [](unsigned char c) { return c == ' ' || c >= 0x80; };
  // '%' is not chosen by the predicate, so it stays bare, while é's two bytes become %C3%A9 in
  // upper-case hex.
  EXPECT_EQ(percent_encode("a b\xC3\xA9%", space_and_high), "a%20b%C3%A9%");
  EXPECT_EQ(percent_encode("", space_and_high), "");
}

TEST(HexDigitValue, ReadsBothCasesAndRejectsTheRest) {
  EXPECT_EQ(hex_digit_value('0'), 0);
  EXPECT_EQ(hex_digit_value('9'), 9);
  EXPECT_EQ(hex_digit_value('a'), 10);
  EXPECT_EQ(hex_digit_value('F'), 15);
  EXPECT_EQ(hex_digit_value('g'), -1);
  EXPECT_EQ(hex_digit_value('/'), -1);
  // '/' sits just below '0' and ':' just above '9' in ASCII, so these catch off-by-one range
  // checks.
  EXPECT_EQ(hex_digit_value(':'), -1);
}

}  // namespace
}  // namespace platform::text
