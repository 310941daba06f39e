/*
 * Renders the search page. Signals hold the page number, the price bounds in cents, the chosen
 * category and the decoded search text, and one resource reruns the search whenever any of them
 * changes. A change in the route's query resets the text and the page during render, before the
 * resource reads them. The filters write their signals directly, so the Apply button only returns
 * to page 1. The results area shows the grid, or an empty card with eight sample cards, and is
 * followed by the pager.
 */
#include "frontend/src/pages/catalogue/search_page.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/pages/catalogue/result_grid.hpp"
#include "frontend/src/pages/catalogue/search_text.hpp"
#include "frontend/src/ui/empty_message.hpp"
#include "frontend/src/ui/listing_card.hpp"
#include "frontend/src/ui/pagination.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages::catalogue {

using namespace platform::reactive;
namespace head = platform::head;
using api::SearchResults;

namespace {

// One checkbox's slug, which is sent as the category filter, and its visible label.
struct FilterCategory {
  const char* slug;
  const char* label;
};

// This list is the search page's own; the home page and the footer keep theirs.
constexpr FilterCategory kSearchFilterCategories[] = {
    {"art", "Art"},
    {"jewelry", "Jewelry"},
    {"ceramics", "Ceramics"},
    {"fiber", "Fiber & Textiles"},
    {"home-decor", "Home Decor"},
    {"woodworking", "Woodworking"},
    {"glass", "Glass Art"},
    {"body", "Candles & Soap"},
    {"supplies", "Supplies"},
};

using Cents = Signal<std::optional<std::int64_t>>;

Task<std::optional<SearchResults>> run_search(std::string q, std::uint64_t page,
                                              std::optional<std::string> category,
                                              std::optional<std::int64_t> min_price,
                                              std::optional<std::int64_t> max_price) {
  auto answer = co_await api::search_listings(std::move(q), page, kResultsPerPage,
                                              std::move(category), min_price, max_price);
  // A failed request becomes nullopt, which shows the empty state.
  if (!answer) co_return std::nullopt;
  co_return std::move(*answer);
}

// An empty text gives the generic browse title and a bare /search canonical. Otherwise the text
// goes into the title, the description and the canonical query.
void declare_head(const std::string& shown) {
  if (shown.empty()) {
    head::title("Browse Listings - Quilora");
    head::meta_name("description", "Browse handmade art and crafts on Quilora.");
    head::meta_property("og:title", "Browse Listings - Quilora");
  } else {
    const std::string title = "Search: " + shown + " - Quilora";
    head::title(title);
    head::meta_name("description", "Search results for \"" + shown + "\" on Quilora.");
    head::meta_property("og:title", title);
  }
  head::meta_property("og:type", "website");
  head::meta_name("twitter:card", "summary");
  head::canonical(shown.empty() ? "/search" : "/search?q=" + shown);
}

Element category_filter(Signal<std::optional<std::string>> selected) {
  // The selection is read with `get`, so each toggle rerenders every box; the handler uses `peek`
  // so that it does not subscribe.
  const std::optional<std::string> chosen = selected.get();
  std::vector<Element> options;
  for (const FilterCategory& category : kSearchFilterCategories) {
    // The box's own state is not consulted: the next render checks exactly the chosen one.
    auto toggle_category = [selected, slug = std::string(category.slug)] {
      // Clicking the chosen box clears the filter, and clicking another box switches to it, so at
      // most one category is ever selected.
      if (selected.peek() == slug) {
        selected.set(std::nullopt);
      } else {
        selected.set(slug);
      }
    };
    options.push_back(label({cls("filter-checkbox")},
                            input({type("checkbox"), checked(chosen == category.slug),
                                   aria("label", category.label), on_click(toggle_category)}),
                            span(category.label)));
  }
  return div({cls("filter-group")}, h3({cls("filter-title")}, "Category"),
             div({cls("filter-options")}, std::move(options)));
}

// Each input event stores dollars_to_cents of the raw text. The field has no value binding, so the
// signal never writes back into it.
Element price_field(const char* hint, const char* label_text, Cents bound) {
  return input({cls("input-sm"), type("number"), placeholder(hint), aria("label", label_text),
                on_input([bound](Event& event) { bound.set(dollars_to_cents(event.value())); })});
}

Element placeholder_cards() {
  std::vector<Element> cards;
  for (int n = 0; n < 8; ++n) {
    const std::string number = std::to_string(n);
    // Prices step up by 12 dollars from 15, so card 0 is 15 and card 7 is 15 + 84 = 99.
    cards.push_back(ui::listing_card({.href = "/listings/placeholder-" + number,
                                      .title = "Handcrafted Item " + number,
                                      .price = ui::dollars(15.0 + 12.0 * n)}));
  }
  return div({cls("listing-grid")}, std::move(cards));
}

Element results_block(const std::optional<SearchResults>& answer) {
  // A failed search and an empty answer both show the empty card followed by the eight sample
  // cards.
  if (answer && !answer->results.empty()) return result_grid(*answer, Pictures::FromResult);
  return fragment(ui::empty_message({.icon = "\U0001F50D",
                                     .title = "No results found",
                                     .description = "Try adjusting your search or filters."}),
                  placeholder_cards());
}

}  // namespace

Element SearchPage(const SearchProps& props) {
  const auto current_page = use_signal<std::uint64_t>(1);
  const Cents min_price = use_signal<std::optional<std::int64_t>>(std::nullopt);
  const Cents max_price = use_signal<std::optional<std::int64_t>>(std::nullopt);
  const auto selected_category = use_signal<std::optional<std::string>>(std::nullopt);
  // Seeds the text from the decoded route query; later changes to that query are caught by the
  // check below.
  const auto search_query = use_signal_with([&] { return decode_search_query(props.query); });
  // The route query the search text was last taken from: a new one is a new search.
  std::string& searched_query = use_hook<std::string>([&] { return props.query; });
  // Resetting here, before use_resource reads the signals, means a route change runs one search,
  // on page 1, with the new text.
  if (searched_query != props.query) {
    searched_query = props.query;
    search_query.set(decode_search_query(props.query));
    current_page.set(1);
  }
  // Every signal is read with `get` inside the loader, so a change to any of them reruns the
  // search.
  auto results = use_resource([=] {
    return run_search(search_query.get(), current_page.get(), selected_category.get(),
                      min_price.get(), max_price.get());
  });

  if (results.pending()) return nothing();
  const std::optional<std::optional<SearchResults>> loaded = results.get();
  const std::optional<SearchResults> answer = loaded ? *loaded : std::nullopt;

  std::string shown = search_query.get();
  // When the signal's text is empty, the route's decoded query is used for the heading and the
  // head tags.
  if (shown.empty()) shown = decode_search_query(props.query);
  declare_head(shown);

  // The filters take effect as they change, so this button only returns to page 1.
  auto apply_filters = [current_page] { current_page.set(1); };
  return div(
      {cls("search-page")},
      h1({cls("page-title")}, shown.empty() ? "Browse Listings" : "Results for: " + shown),
      div({cls("search-layout")},
          aside({cls("search-filters"), role("search"), aria("label", "Search filters")},
                category_filter(selected_category),
                div({cls("filter-group")}, h3({cls("filter-title")}, "Price Range"),
                    div({cls("price-inputs")}, price_field("Min $", "Minimum price", min_price),
                        span("-"), price_field("Max $", "Maximum price", max_price))),
                button({cls("btn-primary-sm"), on_click(apply_filters)}, "Apply Filters")),
          div({cls("search-results"), role("region"), aria("label", "Search results")},
              results_block(answer), ui::pagination(current_page, result_page_count(answer)))));
}

}  // namespace quilora::pages::catalogue
