/*
 * Tests parse_directive on single filter pieces. A valid piece is a bare level, or a target, a
 * bracketed span or both, optionally followed by =level. Level names ignore case, a piece without
 * a level means trace, and a span may contain braces and '='. Each malformed piece must give a
 * non-empty error.
 */
#include "desktop/src/logging/directive.hpp"

#include <gtest/gtest.h>

namespace quilora::logging {
namespace {

TEST(ParseDirective, ValidForms) {
  struct Case {
    std::string_view piece;
    Directive expected;
  };
  const Case cases[] = {
      {"debug", {std::nullopt, std::nullopt, Level::debug}},
      {"WARN", {std::nullopt, std::nullopt, Level::warn}},
      {"off", {std::nullopt, std::nullopt, Level::off}},
      {"quilora::api", {"quilora::api", std::nullopt, Level::trace}},
      {"quilora::api=error", {"quilora::api", std::nullopt, Level::error}},
      {"quilora=Info", {"quilora", std::nullopt, Level::info}},
      {"h[req{id=1}]=debug", {"h", "req{id=1}", Level::debug}},
      {"[req]=trace", {std::nullopt, "req", Level::trace}},
      {"h[]", {"h", "", Level::trace}},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_directive(c.piece);
    // On failure the parser's error text is printed next to the piece.
    ASSERT_TRUE(parsed.has_value()) << c.piece << ": " << parsed.error();
    EXPECT_EQ(*parsed, c.expected) << c.piece;
  }
}

TEST(ParseDirective, MalformedPiecesGiveAnError) {
  for (std::string_view piece : {"=debug", "a=", "a=loud", "a=b=c", "a[span", "a[s]x=debug",
                                 "a b=info", "a}=info", "=", "[s]=nope"}) {
    const auto parsed = parse_directive(piece);
    ASSERT_FALSE(parsed.has_value()) << piece;
    // Every refusal must explain itself, not just return an empty error.
    EXPECT_FALSE(parsed.error().empty()) << piece;
  }
}

}  // namespace
}  // namespace quilora::logging
