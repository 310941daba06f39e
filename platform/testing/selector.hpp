#pragma once
// CSS-like selectors for TestDom: tag, .class, #id, [attr], [attr="v"], [attr^="v"],
// compounds of these (a.btn[href="/"]), descendant (space) and child (>) combinators.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

struct SimpleSelector {
  std::string tag;  // empty or "*": any
  std::vector<std::string> ids;
  std::vector<std::string> classes;
  struct AttrTest {
    std::string name;
    enum class Op { Exists, Equals, Prefix, Contains } op = Op::Exists;
    std::string value;
  };
  std::vector<AttrTest> attrs;
  bool child_of_previous = false;  // ">" before this compound
};

// Compounds left to right; nullopt for a selector this engine does not read.
std::optional<std::vector<SimpleSelector>> parse_selector(std::string_view text);

}  // namespace platform::testing
