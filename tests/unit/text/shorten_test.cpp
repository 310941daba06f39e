/*
 * Checks shorten, which limits a text to at most max characters counted as UTF-8 sequences. A cut
 * text ends with an ellipsis that takes one of the max places. Ill-formed or incomplete bytes
 * count as one character each.
 */
#include "platform/text/shorten.hpp"

#include <gtest/gtest.h>

#include <string>

namespace platform::text {
namespace {

// Counts every byte that is not a continuation byte (top bits 10); for example, "a€" gives 2.
std::size_t characters(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

TEST(Shorten, KeepsShortTextsAndCutsLongOnesOnACharacterBoundary) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t max;
    std::string expected;
  };
  const std::string euro = "\xE2\x82\xAC";  // three bytes, one character
  // "abcdef" with max 5 keeps four letters plus "…", five characters in all. A text of exactly max
  // characters is returned unchanged.
  const Case cases[] = {
      {"empty", "", 5, ""},
      {"exactly the limit", "abcde", 5, "abcde"},
      {"one over", "abcdef", 5, "abcd\u2026"},
      {"multi-byte characters count once", euro + euro + euro, 3, euro + euro + euro},
      {"never splits a character", "a" + euro + euro + euro, 3, "a" + euro + "\u2026"},
      {"ill-formed bytes count one each", "\x80\x80\x80\x80", 3, "\x80\x80\u2026"},
      {"a broken sequence counts byte by byte", "ab\xE2\x82", 3, "ab\u2026"},
  };
  for (const auto& c : cases) EXPECT_EQ(shorten(c.text, c.max), c.expected) << c.name;
}

TEST(Shorten, AHugeTextBecomesTheDefaultLength) {
  // 15 << 20 is fifteen mebibytes of 'x'. The default limit cuts it to kShownTextLimit characters,
  // the last of which is the three-byte ellipsis.
  const std::string huge(15 << 20, 'x');
  const std::string cut = shorten(huge);
  EXPECT_EQ(characters(cut), kShownTextLimit);
  EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
  EXPECT_EQ(cut.substr(0, 10), "xxxxxxxxxx");
}

}  // namespace
}  // namespace platform::text
