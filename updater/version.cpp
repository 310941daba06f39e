/*
 * Parses version texts into three numbers and a pre-release flag; comparison orders the numbers
 * place by place and ranks a release above a pre-release with equal numbers.
 */
#include "updater/version.hpp"

#include <charconv>

#include "updater/unicode_text.hpp"

namespace quilora::updater {

std::uint64_t parse_version_part(std::string_view text) {
  if (text.empty()) return 0;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Partial or overflowing parses such as "12a" give 0, not their leading digits.
  if (ec != std::errc{} || end != text.data() + text.size()) return 0;
  return value;
}

Version parse_version(std::string_view text) {
  text = trim_white_space(text);
  while (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);

  Version version;
  // Any '-' counts, so "1.2.3+build" is a release but "1.2.3+build-5" is not.
  version.pre_release = text.find('-') != std::string_view::npos;
  std::string_view core = text.substr(0, text.find_first_of("-+"));

  for (std::size_t place = 0; place < version.numbers.size(); ++place) {
    const std::size_t dot = core.find('.');
    version.numbers[place] = parse_version_part(core.substr(0, dot));
    if (dot == std::string_view::npos) break;
    core.remove_prefix(dot + 1);
  }
  return version;
}

bool compare_versions(std::string_view candidate, std::string_view current) {
  const Version a = parse_version(candidate);
  const Version b = parse_version(current);
  if (a.numbers != b.numbers) return a.numbers > b.numbers;
  return b.pre_release && !a.pre_release;
}

}  // namespace quilora::updater
