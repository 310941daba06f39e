/*
 * Renders one category's listings. A resource loads one page of search results filtered by the
 * slug and reruns when the page signal changes. The render then chooses between the result grid
 * and an empty-state card, and follows either with a pager sized from the answer. Head tags are
 * declared only after the load has settled, with the slug as the title.
 */
#include "frontend/src/pages/catalogue/category_page.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/pages/catalogue/result_grid.hpp"
#include "frontend/src/ui/empty_message.hpp"
#include "frontend/src/ui/pagination.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"

namespace quilora::pages::catalogue {

using namespace platform::reactive;
namespace head = platform::head;
using api::SearchResults;

namespace {

// An empty slug asks nothing of the server.
Task<std::optional<SearchResults>> load_category(std::string slug, std::uint64_t page) {
  if (slug.empty()) co_return std::nullopt;
  auto answer = co_await api::search_listings(std::string(), page, kResultsPerPage,
                                              std::move(slug), std::nullopt, std::nullopt);
  // A failed request is folded into nullopt, which the page shows as the empty-state card, just
  // like an answer with no results.
  if (!answer) co_return std::nullopt;
  co_return std::move(*answer);
}

void declare_head(const std::string& slug) {
  head::title(slug);
  head::meta_name("description", "Browse " + slug + " on Quilora. Handmade art and crafts.");
  head::meta_property("og:title", slug + " - Quilora");
  head::meta_property("og:type", "website");
  head::meta_name("twitter:card", "summary");
  head::canonical("/categories/" + slug);
}

}  // namespace

Element CategoryPage(const CategoryProps& props) {
  // Pages are numbered from 1. The pager writes this signal and the loader reads it with `get`, so
  // choosing another page triggers a reload.
  const auto current_page = use_signal<std::uint64_t>(1);
  auto load = use_resource([slug = props.path, current_page] {
    return load_category(slug, current_page.get());
  });

  if (load.pending()) return nothing();
  const std::optional<std::optional<SearchResults>> loaded = load.get();
  const std::optional<SearchResults> answer = loaded ? *loaded : std::nullopt;
  declare_head(props.path);

  Element results = ui::empty_message({.icon = "\U0001F4C2",
                                       .title = "Nothing in this category yet",
                                       .description = "Check back later for new listings."});
  // Both a missing answer and an answer with zero results keep the empty card. Pictures are never
  // taken from the results on this page.
  if (answer && !answer->results.empty()) results = result_grid(*answer, Pictures::AlwaysPlaceholder);
  return div({cls("search-page")}, h1({cls("page-title")}, "Category: " + props.path),
             std::move(results), ui::pagination(current_page, result_page_count(answer)));
}

}  // namespace quilora::pages::catalogue
