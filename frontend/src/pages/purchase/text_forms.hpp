#pragma once
// Number and text forms of the shop page.

#include <cstddef>
#include <string>
#include <string_view>

namespace quilora::pages {

// The shortest decimal text that reads back as the same double, never in exponent form:
// 4.0 -> "4", 4.5 -> "4.5", 3.75 -> "3.75".
std::string shortest_decimal(double value);

// The first `count` Unicode characters of UTF-8 text (all of it when shorter); never splits
// a character.
std::string first_characters(std::string_view utf8, std::size_t count);

}  // namespace quilora::pages
