#pragma once
// Release version texts: "major.minor.patch", an optional leading "v", an optional "-pre" or
// "+build" suffix. Unreadable parts count as 0, so a bad version is never newer.

#include <array>
#include <cstdint>
#include <string_view>

namespace quilora::updater {

struct Version {
  std::array<std::uint64_t, 3> numbers{};
  bool pre_release = false;

  bool operator==(const Version&) const = default;
};

// One or more ASCII digits that fit 64 bits give their value; anything else gives 0.
std::uint64_t parse_version_part(std::string_view text);

Version parse_version(std::string_view text);

// True when `candidate` is newer than `current`.
bool compare_versions(std::string_view candidate, std::string_view current);

}  // namespace quilora::updater
