/*
 * Checks read for scalar targets (signed and unsigned integers, double, bool, and optional and
 * plain strings) and read_any, which validates one value and keeps nothing. Integer targets report
 * any number written with a fraction or exponent as a floating point type error, and report values
 * outside the type's range as invalid values that quote the digits. Doubles accept every number,
 * turn underflow into zero and report overflow as a range error. Errors use the same line and
 * column suffix as record reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/read.hpp"

namespace {

using platform::json::read;

// Same flattening as for records but generic over the target type: the error message, or "(read)"
// on success.
template <class T>
std::string error_of(std::string_view text) {
  auto result = read<T>(text);
  return result ? std::string("(read)") : result.error().message;
}

// An input that must fail, with its exact expected message.
struct Fault {
  const char* input;
  const char* message;
};

TEST(ReadInteger, AcceptsWholeNumbersWithinTheTypesRange) {
  EXPECT_EQ(*read<std::int32_t>("2147483647"), 2147483647);
  EXPECT_EQ(*read<std::int32_t>("-2147483648"), INT32_MIN);
  // -0 has no fraction or exponent, so it is an integer literal and i32 reads it as 0.
  EXPECT_EQ(*read<std::int32_t>("-0"), 0);
  EXPECT_EQ(*read<std::int64_t>("9223372036854775807"), INT64_MAX);
  EXPECT_EQ(*read<std::int64_t>("-9223372036854775808"), INT64_MIN);
  // u64 covers the full unsigned range, beyond INT64_MAX.
  EXPECT_EQ(*read<std::uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(*read<std::uint64_t>("0"), 0u);
}

TEST(ReadInteger, RejectsOutOfRangeFractionsExponentsAndOtherTypes) {
  // An out-of-range integer literal is an invalid value that quotes its digits, with the column at
  // its last digit. Any fraction or exponent makes the number a floating point value even when it
  // is whole, and the message prints the value: 1e3 appears as 1000.0 and -2.5E-7 as -0.00000025.
  const Fault i32[] = {
      {"2147483648", "invalid value: integer `2147483648`, expected i32 at line 1 column 10"},
      {"-2147483649", "invalid value: integer `-2147483649`, expected i32 at line 1 column 11"},
      {"3000000000", "invalid value: integer `3000000000`, expected i32 at line 1 column 10"},
      {"1.0", "invalid type: floating point `1.0`, expected i32 at line 1 column 3"},
      {"1e3", "invalid type: floating point `1000.0`, expected i32 at line 1 column 3"},
      {"-2.5E-7", "invalid type: floating point `-0.00000025`, expected i32 at line 1 column 7"},
      {R"("1")", R"(invalid type: string "1", expected i32 at line 1 column 3)"},
      {"null", "invalid type: null, expected i32 at line 1 column 4"},
      {"true", "invalid type: boolean `true`, expected i32 at line 1 column 4"},
      {"[1]", "invalid type: sequence, expected i32 at line 1 column 0"},
  };
  for (const auto& f : i32) EXPECT_EQ(error_of<std::int32_t>(f.input), f.message) << f.input;

  // 19.99 shows that a fraction is never truncated to fit an integer.
  const Fault i64[] = {
      {"19.99", "invalid type: floating point `19.99`, expected i64 at line 1 column 5"},
      {"9223372036854775808",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 19"},
      {"-9223372036854775809",
       "invalid value: integer `-9223372036854775809`, expected i64 at line 1 column 20"},
  };
  for (const auto& f : i64) EXPECT_EQ(error_of<std::int64_t>(f.input), f.message) << f.input;

  // A minus sign fails u64 even for -1. A 30-digit literal is still quoted in full rather than
  // producing some other message.
  const Fault u64[] = {
      {"-1", "invalid value: integer `-1`, expected u64 at line 1 column 2"},
      {"18446744073709551616",
       "invalid value: integer `18446744073709551616`, expected u64 at line 1 column 20"},
      {"123456789012345678901234567890",
       "invalid value: integer `123456789012345678901234567890`, expected u64 at line 1 column 30"},
  };
  for (const auto& f : u64) EXPECT_EQ(error_of<std::uint64_t>(f.input), f.message) << f.input;
}

TEST(ReadFloat, TakesAnyNumber) {
  EXPECT_EQ(*read<double>("4"), 4.0);
  EXPECT_EQ(*read<double>("-1.5e2"), -150.0);
  EXPECT_EQ(*read<double>("0.1"), 0.1);
  // Thirty digits round to the nearest double, 1.2345678901234568e29.
  EXPECT_EQ(*read<double>("123456789012345678901234567890"), 1.2345678901234568e29);
  // 1e-400 underflows to zero without an error, while 1e400 below is the range error.
  EXPECT_EQ(*read<double>("1e-400"), 0.0);
  // -0 keeps its sign as a double.
  EXPECT_TRUE(std::signbit(*read<double>("-0")));
  EXPECT_EQ(error_of<double>("1e400"), "number out of range at line 1 column 5");
}

// Exponents at and beyond the 64-bit limits: too large is the range error, too small is a signed
// zero, and neither may overflow the reader's own arithmetic (the sanitizer build checks that).
TEST(ReadFloat, ExtremeExponentsAreDecidedWithoutOverflow) {
  // The mantissa shifts the effective exponent. 10e9223372036854775807 is 1e9223372036854775808,
  // one past INT64_MAX, and 123.4 adds two more. Both must still reach the range error.
  const Fault too_large[] = {
      {"10e9223372036854775807", "number out of range at line 1 column 22"},
      {"123.4e9223372036854775806", "number out of range at line 1 column 25"},
      {"1e99999999999999999999", "number out of range at line 1 column 22"},
      {"-0.1e+9223372036854775807", "number out of range at line 1 column 25"},
  };
  for (const auto& f : too_large) EXPECT_EQ(error_of<double>(f.input), f.message) << f.input;

  // -0.1e-9223372036854775808 is -1e-9223372036854775809, one below the smallest 64-bit exponent.
  // The sign survives the underflow to zero.
  for (const char* tiny : {"-0.1e-9223372036854775808", "-0.001e-9223372036854775807",
                           "-1e-99999999999999999999"}) {
    auto value = read<double>(tiny);
    ASSERT_TRUE(value) << tiny;
    EXPECT_EQ(*value, 0.0) << tiny;
    EXPECT_TRUE(std::signbit(*value)) << tiny;
  }
  // A zero mantissa gives zero whatever the exponent, with no range error.
  EXPECT_EQ(*read<double>("0e99999999999999999999"), 0.0);
  EXPECT_EQ(*read<double>("0.000e9223372036854775807"), 0.0);
  // A quoted number is a string and is never converted.
  EXPECT_EQ(error_of<double>(R"("4")"), R"(invalid type: string "4", expected f64 at line 1 column 3)");
}

TEST(ReadNumber, RejectsMalformedNumbers) {
  // A leading zero before another digit, a leading + or . and an unfinished fraction or exponent
  // are all rejected. Input that ends mid-number is an EOF error, while a wrong byte is an invalid
  // number at that byte.
  const Fault faults[] = {
      {"01", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-x", "invalid number at line 1 column 2"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+", "EOF while parsing a value at line 1 column 3"},
      {"1ex", "invalid number at line 1 column 3"},
      {"+1", "expected value at line 1 column 1"},
      {".5", "expected value at line 1 column 1"},
      {"1 2", "trailing characters at line 1 column 3"},
  };
  for (const auto& f : faults) EXPECT_EQ(error_of<double>(f.input), f.message) << f.input;
}

TEST(ReadBoolAndOptional, AcceptOnlyTheirOwnLiterals) {
  EXPECT_TRUE(*read<bool>("true"));
  // White space around the literal is allowed.
  EXPECT_FALSE(*read<bool>(" false "));
  EXPECT_EQ(error_of<bool>("1"), "invalid type: integer `1`, expected a boolean at line 1 column 1");
  EXPECT_EQ(error_of<bool>("null"), "invalid type: null, expected a boolean at line 1 column 4");
  // A literal cut short is an EOF error. A wrong letter after a valid prefix is "expected ident"
  // at that letter.
  EXPECT_EQ(error_of<bool>("tru"), "EOF while parsing a value at line 1 column 3");
  EXPECT_EQ(error_of<bool>("trux"), "expected ident at line 1 column 4");

  using Text = std::optional<std::string>;
  // null reads as nullopt and a string as its value. Anything else is a type error that names the
  // inner string type.
  EXPECT_EQ(*read<Text>("null"), std::nullopt);
  EXPECT_EQ(*read<Text>(R"("x")"), "x");
  EXPECT_EQ(error_of<Text>("5"), "invalid type: integer `5`, expected a string at line 1 column 1");
}

TEST(ReadString, DecodesEveryEscape) {
  // The raw literal holds the escape sequences, and the expected literal holds the decoded bytes.
  EXPECT_EQ(*read<std::string>(R"("a\"b\\c\/d\be\ff\ng\rh\ti")"), "a\"b\\c/d\be\ff\ng\rh\ti");
  EXPECT_EQ(*read<std::string>(R"("\u00e9\u4E2D\ud83d\ude00\u0000")"),
            std::string("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\0", 10));
  // Raw UTF-8 bytes in the input are copied unchanged.
  EXPECT_EQ(*read<std::string>("\"\xC3\xA9\xF0\x9F\x98\x80\""), "\xC3\xA9\xF0\x9F\x98\x80");
}

TEST(ReadString, RejectsBadEscapesControlBytesAndInvalidUtf8) {
  const Fault faults[] = {
      {R"("\x")", "invalid escape at line 1 column 3"},
      {R"("\u12")", "EOF while parsing a string at line 1 column 6"},
      {R"("\u12G4")", "invalid escape at line 1 column 7"},
      {R"("\ud800")", "unexpected end of hex escape at line 1 column 8"},
      {R"("\ud800\n")", "unexpected end of hex escape at line 1 column 9"},
      {R"("\udc00")", "lone leading surrogate in hex escape at line 1 column 7"},
      {R"("\ud800\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"a\x01b\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"\"a\xFF" "b\"", "invalid unicode code point at line 1 column 5"},
      {"\"\xED\xA0\x80\"", "invalid unicode code point at line 1 column 5"},
      {"\"\xF4\x90\x80\x80\"", "invalid unicode code point at line 1 column 6"},
      {"\"\xC0\xAF\"", "invalid unicode code point at line 1 column 4"},
      {"\"a\xFF" "b", "EOF while parsing a string at line 1 column 4"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
  };
  for (const auto& f : faults) EXPECT_EQ(error_of<std::string>(f.input), f.message) << f.input;
}

TEST(ReadAny, ChecksOneValueAndDropsIt) {
  using platform::json::read_any;
  // Duplicate keys pass here, unlike record fields, because nothing is stored.
  EXPECT_TRUE(read_any(R"( {"a": [1, -2.5e3, "x\u00e9", {"b": null}], "c": true, "a": false} )"));
  EXPECT_TRUE(read_any("{}"));
  EXPECT_TRUE(read_any("1e400"));  // valid JSON, only too large for a double

  // Syntax errors carry the same messages as typed reads.
  const Fault faults[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"{} {}", "trailing characters at line 1 column 4"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {R"({"a" 1})", "expected `:` at line 1 column 6"},
      {"[01]", "invalid number at line 1 column 3"},
      {"]", "expected value at line 1 column 1"},
  };
  for (const auto& f : faults) {
    auto result = read_any(f.input);
    ASSERT_FALSE(result) << f.input;
    EXPECT_EQ(result.error().message, f.message) << f.input;
  }
}

}  // namespace
