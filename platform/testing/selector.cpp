/*
 * Parses a selector string into a left-to-right list of compounds, each holding a tag, ids,
 * classes and attribute tests, plus a flag for a `>` written before it. Spaces separate compounds.
 * parse_selector walks the text once with a shared index that read_name advances past each name.
 * Any text it cannot read makes it return nullopt instead of a partial list.
 */
#include "platform/testing/selector.hpp"

#include <cctype>

namespace platform::testing {
namespace {

// These are the characters of a tag, id, class, attribute name or unquoted attribute value. The
// cast to unsigned char keeps std::isalnum defined for bytes above 127.
bool name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == ':';
}

// Consumes the longest run of name characters from i and leaves i just past it. If s[i] is not a
// name character, it returns an empty string and leaves i unchanged, which callers treat as a
// parse failure.
std::string read_name(std::string_view s, std::size_t& i) {
  std::size_t start = i;
  while (i < s.size() && name_char(s[i])) ++i;
  return std::string(s.substr(start, i - start));
}

}  // namespace

std::optional<std::vector<SimpleSelector>> parse_selector(std::string_view s) {
  std::vector<SimpleSelector> out;
  std::size_t i = 0;
  // Set by a `>` until the next compound takes it. A second `>` while it is set, or reaching the
  // end with it still set, rejects the selector.
  bool child = false;
  while (i < s.size()) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    if (s[i] == '>') {
      if (out.empty() || child) return std::nullopt;
      child = true;
      ++i;
      continue;
    }
    SimpleSelector sel;
    sel.child_of_previous = child;
    child = false;
    bool any = false;
    // Each pass consumes one part of the current compound until a space or `>` ends it; for
    // "a.btn[href]" the parts are tag "a", class "btn", then attribute href.
    while (i < s.size() && s[i] != ' ' && s[i] != '>') {
      any = true;
      if (s[i] == '*') {
        sel.tag.assign(1, '*');
        ++i;
      } else if (s[i] == '#' || s[i] == '.') {
        const char kind = s[i++];
        std::string n = read_name(s, i);
        if (n.empty()) return std::nullopt;
        (kind == '#' ? sel.ids : sel.classes).push_back(std::move(n));
      } else if (s[i] == '[') {
        ++i;
        SimpleSelector::AttrTest test;
        test.name = read_name(s, i);
        if (test.name.empty() || i >= s.size()) return std::nullopt;
        // With no `=`, the test keeps its default Exists, as in "[href]".
        if (s[i] != ']') {
          using Op = SimpleSelector::AttrTest::Op;
          if (s[i] == '^' || s[i] == '*') {
            test.op = s[i] == '^' ? Op::Prefix : Op::Contains;
            ++i;
          } else {
            test.op = Op::Equals;
          }
          if (i >= s.size() || s[i] != '=') return std::nullopt;
          ++i;
          // A quoted value runs to the next matching quote and may hold spaces or `]`. An unquoted
          // value is read as name characters only, so "[x=a b]" fails at the closing-bracket
          // check.
          if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            const char quote = s[i++];
            auto end = s.find(quote, i);
            if (end == std::string_view::npos) return std::nullopt;
            test.value = std::string(s.substr(i, end - i));
            i = end + 1;
          } else {
            test.value = read_name(s, i);
          }
          if (i >= s.size() || s[i] != ']') return std::nullopt;
        }
        ++i;
        sel.attrs.push_back(std::move(test));
      } else if (name_char(s[i]) && sel.tag.empty()) {
        sel.tag = read_name(s, i);
      } else {
        return std::nullopt;
      }
    }
    if (any) out.push_back(std::move(sel));
  }
  if (out.empty() || child) return std::nullopt;
  return out;
}

}  // namespace platform::testing
