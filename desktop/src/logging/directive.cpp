/*
 * Turns one filter piece into a Directive by splitting it at its first `[` or `=`, rejecting bad
 * characters in the target, then taking an optional bracketed span filter and an optional
 * `=level`. A piece with neither is a level when it names one, and otherwise a target at the
 * default trace. Level names map to the enum by position, both here and in level_name.
 */
#include "desktop/src/logging/directive.hpp"

#include <array>
#include <cctype>

namespace quilora::logging {
namespace {

constexpr std::array<std::string_view, 6> kLevelNames{"trace", "debug", "info",
                                                      "warn",  "error", "off"};

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Only a is lowered, so b must already be lower case, as every entry in kLevelNames is.
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

std::optional<Level> parse_level(std::string_view text) {
  for (std::size_t i = 0; i < kLevelNames.size(); ++i) {
    // The index becomes the Level, so kLevelNames must list the levels in the enum's order.
    if (iequals(text, kLevelNames[i])) return static_cast<Level>(i);
  }
  return std::nullopt;
}

std::optional<char> bad_target_char(std::string_view target) {
  for (char c : target) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == '{' || c == '}' || c == ']') return c;
  }
  return std::nullopt;
}

}  // namespace

std::string_view level_name(Level level) {
  static constexpr std::array<std::string_view, 6> kUpper{"TRACE", "DEBUG", "INFO",
                                                          "WARN",  "ERROR", "OFF"};
  return kUpper[static_cast<std::size_t>(level)];
}

platform::Expected<Directive, std::string> parse_directive(std::string_view piece) {
  using platform::unexpected;
  Directive directive;

  // For "net[req]=debug" the target is "net" and rest is "[req]=debug"; with neither character
  // present, rest is empty and the whole piece is the target.
  const std::size_t target_end = piece.find_first_of("[=");
  const std::string_view target = piece.substr(0, target_end);
  std::string_view rest = target_end == std::string_view::npos ? std::string_view{}
                                                                 : piece.substr(target_end);

  if (auto bad = bad_target_char(target)) {
    return unexpected("invalid character `" + std::string(1, *bad) + "` in target");
  }

  if (rest.starts_with('[')) {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return unexpected(std::string("unclosed `[`"));
    // An empty "[]" gives a span filter that is present but empty.
    directive.span_filter = std::string(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
    if (!rest.empty() && rest.front() != '=') {
      return unexpected("unexpected `" + std::string(rest) + "` after `]`");
    }
  }

  if (rest.empty()) {
    // A lone level applies to every target; a lone target enables all of its levels.
    if (!directive.span_filter) {
      if (target.empty()) return unexpected(std::string("empty directive"));
      // A word such as "WARN" becomes a level with no target; any other word falls through to
      // become a target at trace.
      if (auto level = parse_level(target)) {
        directive.level = *level;
        return directive;
      }
    }
  } else {
    // rest starts with `=` here, so "x=" gives an empty level text and the invalid-level error.
    const std::string_view level_text = rest.substr(1);
    const auto level = parse_level(level_text);
    if (!level) {
      return unexpected("invalid level `" + std::string(level_text) +
                        "`: expected off, error, warn, info, debug or trace");
    }
    directive.level = *level;
    // A level needs a target or a span filter before it: "=info" fails, "[s]=info" passes.
    if (target.empty() && !directive.span_filter) {
      return unexpected(std::string("missing target before `=`"));
    }
  }

  if (!target.empty()) directive.target = std::string(target);
  return directive;
}

}  // namespace quilora::logging
