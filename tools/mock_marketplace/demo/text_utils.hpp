#pragma once
// Small text helpers shared by the endpoints (ASCII-only case folding: other bytes compare as-is).

#include <string>
#include <string_view>

namespace quilora::mock::demo {

std::string to_lower_ascii(std::string_view text);
std::string_view trim(std::string_view text);
bool contains_ignoring_case(std::string_view haystack, std::string_view needle);

// "Blue Ash-Glazed Vase!" -> "blue-ash-glazed-vase"; empty when nothing alphanumeric is left.
std::string slugify(std::string_view text);

}  // namespace quilora::mock::demo
