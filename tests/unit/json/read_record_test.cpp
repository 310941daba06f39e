/*
 * Checks read<Item> on the sample record in both its object form and its array form, and when
 * reading vectors and maps of records. The object form accepts keys in any order, skips unknown
 * keys whatever they hold, and requires id, count and values. The array form takes fields in
 * declaration order and may stop early only where every remaining field has a default. Failures
 * are compared by exact message, each ending with a line and column.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/json/read.hpp"
#include "tests/unit/json/sample_record.hpp"

namespace {

using platform::json::read;
using sample::Item;

// Flattens a result to its error message, or "(read)" on success, so one string comparison checks
// both that reading failed and how.
std::string error_of(std::string_view text) {
  auto result = read<Item>(text);
  return result ? std::string("(read)") : result.error().message;
}

TEST(ReadRecord, ObjectFormReadsKeysInAnyOrderAndSkipsUnknownOnes) {
  auto item = read<Item>(R"( {"values": [1, -2], "extra": {"deep": [null, true, 1.5e3, "x"]},
                            "count": 7, "note": "hi", "id": "a1", "flag": true, "image": "p.png"} )");
  ASSERT_TRUE(item) << item.error().message;
  // The initialiser lists fields in declaration order: id, count, note, values, image, flag.
  EXPECT_EQ(*item, (Item{"a1", 7, "hi", {1, -2}, "p.png", true}));
}

TEST(ReadRecord, AbsentOrNullOptionalIsNoValueAndAbsentDefaultKeepsDefault) {
  auto absent = read<Item>(R"({"id":"a","count":1,"values":[]})");
  ASSERT_TRUE(absent) << absent.error().message;
  // Absent image takes its default "none" and absent flag false, while absent note becomes
  // nullopt.
  EXPECT_EQ(*absent, (Item{"a", 1, std::nullopt, {}, "none", false}));

  // An explicit null on the optional note also reads as no value. On image, which is not optional,
  // null is an error, as the fault table shows.
  auto null_note = read<Item>(R"({"id":"a","count":1,"values":[],"note":null})");
  ASSERT_TRUE(null_note) << null_note.error().message;
  EXPECT_EQ(null_note->note, std::nullopt);
}

TEST(ReadRecord, ArrayFormFollowsDeclarationOrderAndEndsEarlyOnlyAtDefaults) {
  auto full = read<Item>(R"(["a", 2, null, [3], "i.png", true])");
  ASSERT_TRUE(full) << full.error().message;
  EXPECT_EQ(*full, (Item{"a", 2, std::nullopt, {3}, "i.png", true}));

  // Four elements are enough because the last two fields, image and flag, have defaults. Note at
  // index 2 must still be present, as null if it is empty.
  auto short_form = read<Item>(R"(["a", 2, "n", [3]])");
  ASSERT_TRUE(short_form) << short_form.error().message;
  EXPECT_EQ(*short_form, (Item{"a", 2, "n", {3}, "none", false}));
}

struct Case {
  const char* input;
  const char* message;
};

TEST(ReadRecord, FaultsTellWhatAndWhere) {
  const Case cases[] = {
        // Neither object nor array.
      Case{"", "EOF while parsing a value at line 1 column 0"},
      Case{"  \n ", "EOF while parsing a value at line 2 column 1"},
      Case{"5", "invalid type: integer `5`, expected struct Item at line 1 column 1"},
      Case{"null", "invalid type: null, expected struct Item at line 1 column 4"},
      Case{R"("a\"b")", R"(invalid type: string "a\"b", expected struct Item at line 1 column 6)"},
      Case{"x", "expected value at line 1 column 1"},
      Case{"nul", "EOF while parsing a value at line 1 column 3"},
      Case{"nulx", "expected ident at line 1 column 4"},
        // Object form.
      Case{R"({"count":1,"values":[]})", "missing field `id` at line 1 column 23"},
      Case{R"({"values":[],"note":null})", "missing field `id` at line 1 column 25"},
      Case{R"({"id":"a","count":1})", "missing field `values` at line 1 column 20"},
      Case{R"({"id":"a","id":"b"})", "duplicate field `id` at line 1 column 14"},
      Case{R"({"note":null,"note" :"x"})", "duplicate field `note` at line 1 column 20"},
      Case{R"({"id":null})", "invalid type: null, expected a string at line 1 column 10"},
      Case{R"({"id":"a","count":1,"values":[],"image":null})",
           "invalid type: null, expected a string at line 1 column 44"},
      Case{R"({"id":"a","count":"1"})",
           R"(invalid type: string "1", expected i32 at line 1 column 21)"},
      Case{R"({"id":"a","count":1,"values":{}})",
           "invalid type: map, expected a sequence at line 1 column 29"},
      Case{R"({"id":"a","count":1,"values":[1,"2"]})",
           R"(invalid type: string "2", expected i64 at line 1 column 35)"},
      Case{R"({"id":"a","count":1,"values":[],"flag":1})",
           "invalid type: integer `1`, expected a boolean at line 1 column 40"},
      Case{R"({"id":"a","count":1,"values":[],"flag":"true"})",
           R"(invalid type: string "true", expected a boolean at line 1 column 45)"},
      Case{"{\n  \"id\": 5\n}", "invalid type: integer `5`, expected a string at line 2 column 9"},
        // Object syntax.
      Case{"{", "EOF while parsing an object at line 1 column 1"},
      Case{R"({"id")", "EOF while parsing an object at line 1 column 5"},
      Case{R"({"id" "a"})", "expected `:` at line 1 column 7"},
      Case{R"({"id":"a",})", "trailing comma at line 1 column 11"},
      Case{R"({"id":"a",)", "EOF while parsing a value at line 1 column 10"},
      Case{R"({"id":"a" "count":1})", "expected `,` or `}` at line 1 column 11"},
      Case{R"({1:2})", "key must be a string at line 1 column 2"},
      Case{R"({"id":"a)", "EOF while parsing a string at line 1 column 8"},
      Case{R"({"x":[1,]})", "trailing comma at line 1 column 9"},
      Case{R"({"x":[1 2]})", "expected `,` or `]` at line 1 column 9"},
        // Array form.
      Case{"[]", "invalid length 0, expected struct Item with 6 elements at line 1 column 2"},
      Case{R"(["a",1,null])",
           "invalid length 3, expected struct Item with 6 elements at line 1 column 12"},
      Case{R"(["a",1])", "invalid length 2, expected struct Item with 6 elements at line 1 column 7"},
      Case{R"(["a",1,null,[],"i",false,7])", "trailing characters at line 1 column 26"},
      Case{R"(["a",1,null,[],"i",false,])", "trailing comma at line 1 column 26"},
      Case{R"(["a",1,null,[],"i",false)", "EOF while parsing a list at line 1 column 24"},
      Case{R"(["a" 1])", "expected `,` or `]` at line 1 column 6"},
      Case{R"(["a",])", "trailing comma at line 1 column 6"},
      Case{"[", "EOF while parsing a list at line 1 column 1"},
        // After the value.
      Case{R"({"id":"a","count":1,"values":[]} {})", "trailing characters at line 1 column 34"},
      Case{R"({"id":"a","count":1,"values":[]}x)", "trailing characters at line 1 column 33"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.input), c.message) << c.input;
}

TEST(ReadRecord, OnlyWhiteSpaceMayFollowTheValue) {
  // Space, tab, CR and LF may all come before and after the value.
  EXPECT_TRUE(read<Item>(" \t\r\n{\"id\":\"a\",\"count\":1,\"values\":[]} \t\r\n"));
  // A byte-order mark is not white space.
  EXPECT_EQ(error_of("\xEF\xBB\xBF{}"), "expected value at line 1 column 1");
}

TEST(ReadRecord, ListsOfRecordsFailAsAWholeOnOneBadElement) {
  // Elements may mix the object form and the array form within one list.
  auto list = read<std::vector<Item>>(R"([{"id":"a","count":1,"values":[]}, ["b",2,null,[]]])");
  ASSERT_TRUE(list) << list.error().message;
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].id, "b");

  // The whole list fails on its second element. Its column, 45, is that element's closing brace,
  // counted from the start of the full text rather than the element.
  auto bad = read<std::vector<Item>>(R"([{"id":"a","count":1,"values":[]}, {"id":"b"}])");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().message, "missing field `count` at line 1 column 45");

  auto object = read<std::vector<Item>>("{}");
  ASSERT_FALSE(object);
  EXPECT_EQ(object.error().message, "invalid type: map, expected a sequence at line 1 column 0");
}

TEST(ReadRecord, MapsTakeFreeKeysAndTheLaterOfTwoEqualKeys) {
  using Map = std::map<std::string, Item>;
  // A repeated map key replaces the earlier entry, whereas a repeated record field is an error.
  auto map = read<Map>(R"({"k": ["a",1,null,[]], "j": ["b",2,null,[]], "k": ["c",3,null,[]]})");
  ASSERT_TRUE(map) << map.error().message;
  ASSERT_EQ(map->size(), 2u);
  EXPECT_EQ(map->at("k").id, "c");
  EXPECT_EQ(map->at("j").id, "b");

  auto null_map = read<Map>("null");
  ASSERT_FALSE(null_map);
  EXPECT_EQ(null_map.error().message, "invalid type: null, expected a map at line 1 column 4");
}

TEST(ReadRecord, ExtremeExponentsInAFieldAreTheRangeErrorOrAFloat) {
  // A huge positive exponent is the range error even inside a record field.
  EXPECT_EQ(error_of(R"({"id":"a","count":10e9223372036854775807,"values":[]})"),
            "number out of range at line 1 column 40");
  // A huge negative exponent underflows to -0.0, which count, an i32, rejects as a floating point
  // value.
  EXPECT_EQ(error_of(R"({"id":"a","count":-0.1e-9223372036854775808,"values":[]})"),
            "invalid type: floating point `-0.0`, expected i32 at line 1 column 43");
  // An unknown key's number is still parsed while it is skipped, and the same tiny value is
  // accepted there.
  EXPECT_TRUE(read<Item>(R"({"id":"a","count":1,"values":[],"x":-0.1e-9223372036854775808})"));
}

}  // namespace
