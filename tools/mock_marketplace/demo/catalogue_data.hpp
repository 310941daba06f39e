#pragma once
// Demo data that reaches every state of the catalogue pages by hand: a supply shop whose
// "supplies" category is long enough for the pager, a listing with quotes and non-ASCII text,
// and reviews whose ratings lie outside 1 to 5.

#include <cstdint>
#include <string_view>

#include "tools/mock_marketplace/demo/market_data.hpp"

namespace quilora::mock::demo {

// Appends the shop shop-supply (owned by Hana), listings sup-001 ... sup-048 in "supplies", tea-001 and
// reviews rev-101 and rev-102. The id counters are left alone: the ids have their own prefixes.
void add_catalogue_data(MarketData& data);

// Searches within this category are answered in pages of this size, whatever per_page asks,
// as a server might: so one answer holds more than the client's 20 and its pager shows.
inline constexpr std::string_view kWidePageCategory = "supplies";
inline constexpr std::string_view kWidePageCategoryId = "cat-010";
inline constexpr std::uint64_t kWidePageSize = 25;

}  // namespace quilora::mock::demo
