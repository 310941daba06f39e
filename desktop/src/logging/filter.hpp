#pragma once
// The set of directives that decides which records pass.

#include <ostream>
#include <string_view>
#include <vector>

#include "desktop/src/logging/directive.hpp"

namespace quilora::logging {

class Filter {
 public:
  // Replaces a directive that is the same entry (same target and span filter).
  void add(Directive directive);

  // The least severe level that passes for `target`, decided by the most specific matching
  // directive: the one whose target is the longest prefix of `target`, a targeted one before a
  // bare level. `off` when no directive matches.
  Level threshold(std::string_view target) const;

  bool enabled(std::string_view target, Level level) const {
    return level != Level::off && level >= threshold(target);
  }

  // The most verbose threshold of any directive: nothing below it can pass anywhere.
  Level most_verbose() const;

  const std::vector<Directive>& directives() const { return directives_; }

 private:
  std::vector<Directive> directives_;
};

// Builds the process filter from the filter variable's text: comma-separated directives, empty
// pieces skipped, each piece that does not parse reported on `errors` as
// "ignoring `{piece}`: {error}" and dropped. Info for every target applies only when no piece
// gave a directive. The HTTP connection layer is then held at warn in every case.
Filter build_filter(std::string_view text, std::ostream& errors);

}  // namespace quilora::logging
