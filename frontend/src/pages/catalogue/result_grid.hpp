#pragma once
// Pieces the search and category pages share: the number of result pages, and the grid of
// result cards.

#include <cstdint>
#include <optional>

#include "frontend/src/api/records/listing.hpp"
#include "platform/reactive/element.hpp"

namespace quilora::pages::catalogue {

inline constexpr std::uint64_t kResultsPerPage = 20;

// 1 without an answer; else the answer's item count over 20, rounded up, at least 1 (the
// answer tells no total, so a pager shows only when a server sends more than 20 at once).
std::uint64_t result_page_count(const std::optional<api::SearchResults>& answer);

enum class Pictures { FromResult, AlwaysPlaceholder };

// "div.listing-grid" with one card per item, in the answer's order.
platform::reactive::Element result_grid(const api::SearchResults& answer, Pictures pictures);

}  // namespace quilora::pages::catalogue
