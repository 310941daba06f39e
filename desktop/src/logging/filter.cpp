/*
 * Turns the filter text into an ordered list of directives and answers per-target level questions
 * from it. build_filter splits the text on commas and hands each parsed piece to add, which
 * replaces a directive for the same entry, so a later piece overrides an earlier one. threshold
 * and most_verbose then read that list.
 */
#include "desktop/src/logging/filter.hpp"

#include <algorithm>
#include <string>

#include "desktop/src/logging/targets.hpp"

namespace quilora::logging {
namespace {

std::string_view trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  // first found a non-space, so find_last_not_of cannot be npos here; "  a b\n" gives first 2 and
  // last 4, so the length is 3 and the result is "a b".
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

void Filter::add(Directive directive) {
  auto same = std::find_if(directives_.begin(), directives_.end(),
                           [&](const Directive& d) { return d.same_entry(directive); });
  if (same != directives_.end()) {
    *same = std::move(directive);
  } else {
    directives_.push_back(std::move(directive));
  }
}

Level Filter::threshold(std::string_view target) const {
  const Directive* best = nullptr;
  for (const Directive& d : directives_) {
    if (d.span_filter) continue;  // records never carry spans
    if (d.target && !target.starts_with(*d.target)) continue;
    // Lengths are offset by one so that a directive with an empty target still outranks a bare
    // level (1 against 0).
    const std::size_t length = d.target ? d.target->size() + 1 : 0;
    const std::size_t best_length = best && best->target ? best->target->size() + 1 : 0;
    // The comparison is strict, so on equal length the earlier directive in the list stays chosen.
    if (!best || length > best_length) best = &d;
  }
  return best ? best->level : Level::off;
}

Level Filter::most_verbose() const {
  Level result = Level::off;
  for (const Directive& d : directives_) {
    if (!d.span_filter) result = std::min(result, d.level);
  }
  return result;
}

Filter build_filter(std::string_view text, std::ostream& errors) {
  Filter filter;
  bool any_valid = false;
  std::size_t start = 0;
  // The <= lets a trailing comma or empty text still produce a final empty piece, which is then
  // skipped; "a,b" yields "a" and then "b".
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string_view piece = text.substr(start, comma - start);
    start = comma + 1;
    const std::string_view trimmed = trim(piece);
    if (trimmed.empty()) continue;
    auto directive = parse_directive(trimmed);
    if (!directive) {
      errors << "ignoring `" << piece << "`: " << directive.error() << '\n';
      continue;
    }
    filter.add(std::move(*directive));
    any_valid = true;
  }
  if (!any_valid) filter.add(Directive{std::nullopt, std::nullopt, Level::info});
  // Added last, so through add it replaces any user directive that is the same entry for this
  // target.
  filter.add(Directive{std::string(kHttpConnectionTarget), std::nullopt, Level::warn});
  return filter;
}

}  // namespace quilora::logging
