/*
 * Shares the result-page count and the grid of result cards between the search and category pages.
 */
#include "frontend/src/pages/catalogue/result_grid.hpp"

#include <vector>

#include "frontend/src/ui/format_price.hpp"
#include "frontend/src/ui/listing_card.hpp"

namespace quilora::pages::catalogue {

using namespace platform::reactive;

std::uint64_t result_page_count(const std::optional<api::SearchResults>& answer) {
  if (!answer) return 1;
  const std::uint64_t n = answer->results.size();
  // This is ceiling division: 45 items give (45 + 19) / 20 = 3 pages, 20 items give 1, and zero
  // items still count as one page.
  return n == 0 ? 1 : (n + kResultsPerPage - 1) / kResultsPerPage;
}

Element result_grid(const api::SearchResults& answer, Pictures pictures) {
  std::vector<Element> cards;
  cards.reserve(answer.results.size());
  for (const api::SearchResultItem& item : answer.results) {
    // With AlwaysPlaceholder, an empty image string is passed for every card.
    cards.push_back(ui::listing_card(
        {.href = "/listings/" + item.id,
         .title = item.title,
         .price = ui::format_price(item.price),
         .image = pictures == Pictures::FromResult ? item.primary_image : std::string()}));
  }
  return div({cls("listing-grid")}, std::move(cards));
}

}  // namespace quilora::pages::catalogue
