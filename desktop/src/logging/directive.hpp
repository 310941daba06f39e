#pragma once
// One filter directive: "[target][[span{fields}]][=level]", or a bare level.

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"

namespace quilora::logging {

// From most to least verbose; `off` lets nothing through.
enum class Level { trace, debug, info, warn, error, off };

// "TRACE" ... "ERROR", "OFF".
std::string_view level_name(Level level);

struct Directive {
  std::optional<std::string> target;  // none: every target
  // The text between "[" and "]", when given. Records carry no spans, so such a directive
  // never matches; it still counts as a valid directive and as its own entry.
  std::optional<std::string> span_filter;
  Level level = Level::trace;

  // Same target and span filter: adding one to a filter replaces the other.
  bool same_entry(const Directive& other) const {
    return target == other.target && span_filter == other.span_filter;
  }
  bool operator==(const Directive&) const = default;
};

// A lone word is a level when it names one (any case), else a target at trace.
// The error is a short text for "ignoring `{piece}`: {error}".
platform::Expected<Directive, std::string> parse_directive(std::string_view piece);

}  // namespace quilora::logging
