#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/json/read.hpp"
#include "platform/json/write.hpp"
#include "tests/unit/json/sample_record.hpp"

namespace {

using platform::json::write;
using sample::Item;

TEST(Write, RecordsAreCompactInDeclarationOrderWithNullForNoValue) {
  EXPECT_EQ(write(Item{"a", -3, std::nullopt, {1, 2}, "", true}),
            R"({"id":"a","count":-3,"note":null,"values":[1,2],"image":"","flag":true})");
  // The entries are given as b then a but written a first, because std::map keeps its keys sorted.
  // The whole number 4.0 keeps its ".0".
  EXPECT_EQ(write(std::map<std::string, double>{{"b", 4.0}, {"a", 0.5}}), R"({"a":0.5,"b":4.0})");
}

TEST(Write, TextsUseShortEscapesLowerHexForOtherControlsAndRawUtf8) {
  const std::string text = "q\" b\\ /\b\f\n\r\t\x01\x1F\x7F \xC3\xA9";
  // Only controls below 0x20 are escaped. 0x7F, '/' and multi-byte UTF-8 are written as raw bytes.
  EXPECT_EQ(write(text), "\"q\\\" b\\\\ /\\b\\f\\n\\r\\t\\u0001\\u001f\x7F \xC3\xA9\"");
}

TEST(Write, WhatIsWrittenReadsBackTheSame) {
  // Edge values: the largest int32 count, the smallest int64 and text needing escapes must all
  // survive the round trip.
  const Item item{"\"quoted\" \\ and\nnew line", 2147483647, "\xF0\x9F\x98\x80", {INT64_MIN}, "i",
                  false};
  auto back = platform::json::read<Item>(write(item));
  ASSERT_TRUE(back) << back.error().message;
  EXPECT_EQ(*back, item);
}

}  // namespace
