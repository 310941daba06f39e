#pragma once
// How the new-listing form reads the numbers typed into it. Nothing is trimmed: a text with
// surrounding spaces does not parse.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quilora::pages::account {

// A decimal number ("19.99", "-5", ".5", "1e3", "+2E-1") or, ignoring case, inf, infinity or
// nan with an optional sign. None for anything else, the empty text included. Independent of
// the C locale.
std::optional<double> parse_price(std::string_view text);

// The price times 100, rounded half away from zero; beyond the signed 64-bit range it becomes
// the nearest end of that range, and not-a-number becomes 0. The sign is kept.
std::int64_t price_to_minor_units(double price);

// An optional sign and one or more decimal digits whose value fits a signed 32-bit integer.
std::optional<std::int32_t> parse_whole_number(std::string_view text);

}  // namespace quilora::pages::account
