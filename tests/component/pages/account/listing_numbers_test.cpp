// How the new-listing form reads its numbers, including texts that the page's own number fields
// would not let through (signs, words, out-of-range values): the form must not depend on them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "frontend/src/pages/account/listing_numbers.hpp"

namespace {

using quilora::pages::account::parse_price;
using quilora::pages::account::parse_whole_number;
using quilora::pages::account::price_to_minor_units;

// Price conversion saturates at these bounds: very large or infinite values end there and do not
// wrap.
constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
constexpr auto kMin = std::numeric_limits<std::int64_t>::min();

// Rounding works on half a minor unit. "0.005" is 0.5 cents and rounds away from zero to 1, and
// "-0.005" rounds to -1. NaN gives 0, and "1e-400" rounds to 0.
TEST(ListingNumbers, APriceBecomesMinorUnitsRoundedHalfAwayFromZeroAndSaturated) {
  const struct {
    const char* typed;
    std::int64_t cents;
  } cases[] = {
      {"10", 1000},        {"0.1", 10},          {"0.29", 29},        {"4.35", 435},
      {"1e3", 100000},     {"-5", -500},         {"+2.5", 250},       {".5", 50},
      {"5.", 500},         {"0.005", 1},         {"-0.005", -1},      {"1.5E-1", 15},
      {"inf", kMax},       {"-Infinity", kMin},  {"INF", kMax},       {"NaN", 0},
      {"-nan", 0},         {"1e400", kMax},      {"-1e400", kMin},    {"1e-400", 0},
      {"92233720368547758.07", kMax},            {"-92233720368547758.08", kMin},
      {"007.50", 750},     {"0", 0},             {"-0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Reading and converting are separate steps: parse_price accepts infinities and NaN, and
    // price_to_minor_units decides what they become.
    const auto price = parse_price(c.typed);
    ASSERT_TRUE(price);
    EXPECT_EQ(price_to_minor_units(*price), c.cents);
  }
}

TEST(ListingNumbers, APriceThatIsNotADecimalNumberOrInfinityOrNanIsRefused) {
  // Any surrounding space, grouping mark, hex form, other digit system, or word that only partly
  // matches infinity or NaN makes the whole text refused.
  for (const char* typed : {"", "abc", " 5", "5 ", "1.2.3", "e5", "1e", "1e+", "+", "-", "-.", ".",
                            "nan(1)", "0x10", "1,5", "infinit", "infinityy", "++1", "1_000",
                            "\xef\xbc\x95" /* a full-width five */}) {
    SCOPED_TRACE(typed);
    EXPECT_FALSE(parse_price(typed));
  }
}

// Only an optional sign followed by ASCII digits is accepted, and only within int32. Leading zeros
// are fine, while exponents, decimals and any overflow give none.
TEST(ListingNumbers, AWholeNumberIsASignAndDigitsWithinThirtyTwoBits) {
  const struct {
    const char* typed;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"+4", 4},         {"-3", -3},          {"0", 0},                 {"007", 7},
      {"-0", 0},         {"2147483647", 2147483647},                    {"-2147483648", -2147483648},
      {"", {}},          {"2.5", {}},         {"99999999999", {}},      {"2147483648", {}},
      {"-2147483649", {}},                    {"99999999999999999999999", {}},
      {" 4", {}},        {"4 ", {}},          {"1e2", {}},              {"-", {}},
      {"+-1", {}},       {"--1", {}},         {"\xd9\xa4" /* Arabic-Indic four */, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Comparing the optionals checks both whether a value came back and what it is.
    EXPECT_EQ(parse_whole_number(c.typed), c.value);
  }
}

}  // namespace
