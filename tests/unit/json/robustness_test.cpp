// Hostile input: deep nesting and random bytes must end in a value or an error, never a crash.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/json/read.hpp"
#include "tests/unit/json/sample_record.hpp"

namespace {

using platform::json::read;
using platform::json::read_any;
using sample::Item;

// Opens depth arrays and closes them all, so nested(n) is valid JSON exactly n levels deep; for
// example, nested(3) is "[[[]]]".
std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

TEST(Nesting, AllowsOneHundredTwentyEightLevelsAndNoMore) {
  // An array 128 levels deep is accepted in full. Level 129 fails at column 129, which is where
  // the first bracket past the limit sits.
  EXPECT_TRUE(read_any(nested(128)));
  auto too_deep = read_any(nested(129));
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error().message, "recursion limit exceeded at line 1 column 129");

  // The record itself is the first level, so a skipped value may add 127 more.
  const std::string head = R"({"id":"a","count":1,"values":[],"junk":)";
  // head is 39 characters long and opens the record as level 1. So 127 skipped levels under "junk"
  // reach exactly 128.
  EXPECT_TRUE(read<Item>(head + nested(127) + "}"));
  auto record = read<Item>(head + nested(128) + "}");
  ASSERT_FALSE(record);
  // 167 is the 39 characters of head plus 128 brackets, so the error points at the bracket that
  // would open level 129.
  EXPECT_EQ(record.error().message, "recursion limit exceeded at line 1 column 167");
}

TEST(Nesting, VeryDeepInputStopsAtTheLimitWithoutExhaustingTheStack) {
  // One million unclosed brackets still fail at column 129, like the bounded case. This shows
  // reading stops at the limit instead of descending through the whole input.
  const std::string deep(1'000'000, '[');
  EXPECT_EQ(read_any(deep).error().message, "recursion limit exceeded at line 1 column 129");

  std::string objects;
  // Each `{"a":` piece is 5 characters, so the 129th object starts at column 128 × 5 + 1 = 641.
  for (int i = 0; i < 200'000; ++i) objects += R"({"a":)";
  EXPECT_EQ(read_any(objects).error().message, "recursion limit exceeded at line 1 column 641");

  const std::string head = R"({"id":"a","count":1,"values":[],"junk":)";
  // The record's own level plus 128 brackets give the same column 167 as the closed case above.
  EXPECT_EQ(read<Item>(head + deep).error().message,
            "recursion limit exceeded at line 1 column 167");
}

// Checks what any read of any input must satisfy.
template <class T>
void read_and_check(const std::string& input) {
  // Success needs no check. A failure must carry a non-empty message, a line of at least 1, a
  // column no larger than the input's byte count, and the " at line " wording in its text.
  auto result = read<T>(input);
  if (result) return;
  const auto& error = result.error();
  EXPECT_FALSE(error.message.empty());
  EXPECT_GE(error.line, 1u);
  EXPECT_LE(error.column, input.size());
  EXPECT_NE(error.message.find(" at line "), std::string::npos);
}

std::string random_bytes(std::mt19937& rng) {
  // The alphabet has 35 characters chosen so that JSON tokens and escape starts turn up often.
  static const std::string alphabet = "{}[]\":,-+.eE0123456789 \n\\unlltrfasx";
  std::uniform_int_distribution<int> length(0, 48);
  // The range runs 9 past the alphabet, so indices 35 to 43 pick a random byte instead. That gives
  // 9 in 44 characters drawn from all 256 byte values.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) + 8);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string out;
  // Lengths run from 0 to 48, so the empty input is tested too.
  for (int n = length(rng); n > 0; --n) {
    const int i = pick(rng);
    out += i < static_cast<int>(alphabet.size()) ? alphabet[static_cast<std::size_t>(i)]
                                                 : static_cast<char>(byte(rng));
  }
  return out;
}

// Applies 1 to 4 edits in sequence, each on the text as the previous edit left it.
std::string mutate(std::string text, std::mt19937& rng) {
  std::uniform_int_distribution<int> edits(1, 4);
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_int_distribution<int> byte(0, 255);
  static const std::string structural = "{}[]\":,0-. \\nu";
  std::uniform_int_distribution<std::size_t> pick_structural(0, structural.size() - 1);
  for (int n = edits(rng); n > 0; --n) {
    // The range is rebuilt for each edit because the length changes. It includes text.size(), so
    // an insert can append at the end.
    std::uniform_int_distribution<std::size_t> where(0, text.size());
    const std::size_t at = where(rng);
    // kind is drawn twice, independently. This draw picks the character: a random byte once in
    // three, otherwise a structural character.
    const char c = kind(rng) == 0 ? static_cast<char>(byte(rng)) : structural[pick_structural(rng)];
    switch (kind(rng)) {
      case 0: text.insert(at, 1, c); break;
      // A position equal to the length has no character to replace or erase, so that edit does
      // nothing. On empty text only an insert can change anything.
      case 1: if (at < text.size()) text[at] = c; break;
      default: if (at < text.size()) text.erase(at, 1); break;
    }
  }
  return text;
}

TEST(RandomInput, NeverCrashesAndAlwaysTellsAPosition) {
  // A fixed seed makes the same inputs come up on every run, so a failure can be repeated.
  std::mt19937 rng(20240611);
  const std::vector<std::string> seeds = {
      R"({"id":"a1","count":7,"note":"h\u00e9","values":[1,-2,30],"image":"p","flag":true})",
      R"(["b",-3,null,[9223372036854775807],"x",false])",
      R"([{"id":"c","count":0,"values":[]},{"k":{"id":"d","count":1,"values":[0]}}])",
  };
  for (int i = 0; i < 20000; ++i) {
    // Even iterations use random bytes. Odd ones mutate a seed, and i % 3 on odd i cycles through
    // all three seeds: i = 1, 3, 5 pick seeds 1, 0, 2.
    const std::string input = i % 2 == 0 ? random_bytes(rng) : mutate(seeds[i % 3], rng);
    // The same input goes through six target types, and each must either succeed or fail with a
    // positioned error.
    read_and_check<Item>(input);
    read_and_check<std::vector<Item>>(input);
    read_and_check<std::map<std::string, Item>>(input);
    read_and_check<std::string>(input);
    read_and_check<double>(input);
    read_and_check<platform::json::Ignored>(input);
  }
}

// Another well-kept parser is the referee for what is JSON at all.
TEST(RandomInput, AcceptsExactlyWhatAStandardParserAccepts) {
  std::mt19937 rng(7);
  const std::string seed =
      R"({"a":[1,-20,3.5,true,false,null],"b":{"c":"x\"\\\u00e9y","d":[]},"e":"\ud83d\ude00"})";
  int accepted = 0;
  for (int i = 0; i < 20000; ++i) {
    const std::string input = mutate(seed, rng);
    // read_any must accept exactly the inputs nlohmann::json::accept accepts. The input is printed
    // when the two disagree.
    const bool ours = static_cast<bool>(read_any(input));
    EXPECT_EQ(ours, nlohmann::json::accept(input)) << input;
    accepted += ours ? 1 : 0;
  }
  EXPECT_GT(accepted, 100);  // the mutations must leave enough valid documents to compare
}

}  // namespace
