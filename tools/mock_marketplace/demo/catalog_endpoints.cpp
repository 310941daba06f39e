// Listings, search, shops, reviews and categories.

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "tools/mock_marketplace/demo/catalogue_data.hpp"
#include "tools/mock_marketplace/demo/endpoints.hpp"
#include "tools/mock_marketplace/demo/json_views.hpp"
#include "tools/mock_marketplace/demo/money.hpp"
#include "tools/mock_marketplace/demo/request_parsing.hpp"
#include "tools/mock_marketplace/demo/text_utils.hpp"

namespace quilora::mock::demo {

namespace {

// Page number and size used when the query omits page or per_page.
constexpr std::uint64_t kDefaultPerPage = 20;
// Upper bound that read_page applies to per_page.
constexpr std::uint64_t kMaxPerPage = 100;
// The most listings that similar_listings returns.
constexpr std::size_t kSimilarCount = 4;

// One-based page number and page size taken from the query.
struct PageRequest {
  std::uint64_t page = 1;
  std::uint64_t per_page = kDefaultPerPage;
};

// page and per_page from the query; per_page above the maximum is clamped, as the answer shows.
std::optional<Reply> read_page(const Call& call, PageRequest& out) {
  // Each key present must parse as an unsigned integer above 0, or the reply is a 400 naming the
  // key. Absent keys keep their defaults.
  for (auto [key, target] : {std::pair{"page", &out.page}, std::pair{"per_page", &out.per_page}}) {
    auto it = call.query.find(key);
    if (it == call.query.end()) continue;
    const auto value = parse_unsigned(it->second);
    if (!value || *value == 0) return fail(400, std::string("`") + key + "` must be a positive integer");
    *target = *value;
  }
  // Clamped after parsing, so per_page=500 is served as 100 and the reply's per_page shows 100.
  // The page number has no upper bound here.
  out.per_page = std::min(out.per_page, kMaxPerPage);
  return std::nullopt;
}

// The slice of `items` on the requested page (empty beyond the last page).
template <class T>
std::vector<T> page_slice(const std::vector<T>& items, const PageRequest& page) {
  // With 48 items at 20 per page there are 3 pages: page 3 holds items 40 to 47 and page 4 is
  // empty. With no items pages is 0, so even page 1 is empty.
  const std::uint64_t total = items.size();
  const std::uint64_t pages = (total + page.per_page - 1) / page.per_page;
  // Checking against pages before multiplying keeps first inside the vector for any large page
  // number.
  if (page.page > pages) return {};
  const std::uint64_t first = (page.page - 1) * page.per_page;
  const std::uint64_t last = std::min(total, first + page.per_page);
  return std::vector<T>(items.begin() + static_cast<std::ptrdiff_t>(first),
                        items.begin() + static_cast<std::ptrdiff_t>(last));
}

// Pointers into data.listings, valid only until that vector grows. Callers here use them within
// one request, before anything is added.
std::vector<const Listing*> active_listings(const MarketData& data) {
  std::vector<const Listing*> active;
  for (const Listing& listing : data.listings) {
    if (listing.status == "active") active.push_back(&listing);
  }
  return active;
}

// Splits on whitespace; an empty or blank query yields no words.
std::vector<std::string> words_of(std::string_view text) {
  std::istringstream stream{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; stream >> word;) words.push_back(std::move(word));
  return words;
}

// Every word must appear, ignoring case, in the title or the description. With no words all_of is
// true, so every listing matches.
bool matches_words(const Listing& listing, const std::vector<std::string>& words) {
  return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
    return contains_ignoring_case(listing.title, word) ||
           contains_ignoring_case(listing.description, word);
  });
}

// A category filter names a category by slug or by id.
bool in_category(const MarketData& data, const Listing& listing, const std::string& wanted) {
  // A listing without a category matches no category filter.
  if (!listing.category_id) return false;
  // e.g. "cat-003" matches by id here. "ceramics" falls through to the lookup below, which matches
  // only if the category carrying the listing's id has that slug.
  if (*listing.category_id == wanted) return true;
  return std::any_of(data.categories.begin(), data.categories.end(), [&](const Category& c) {
    return c.id == *listing.category_id && c.slug == wanted;
  });
}

// An absent key and an empty value both leave out unset. A value that is not a signed integer
// gives 400.
std::optional<Reply> read_price_bound(const Call& call, const char* key,
                                      std::optional<std::int64_t>& out) {
  auto it = call.query.find(key);
  if (it == call.query.end() || it->second.empty()) return std::nullopt;
  out = parse_signed(it->second);
  if (!out) return fail(400, std::string("`") + key + "` must be an integer amount in cents");
  return std::nullopt;
}

// Tries the slugified title, then base-2, base-3 and so on until no listing uses it. A title that
// slugifies to nothing starts from "listing".
std::string unique_listing_slug(const MarketData& data, const std::string& title) {
  std::string base = slugify(title);
  if (base.empty()) base = "listing";
  std::string slug = base;
  for (int n = 2; std::any_of(data.listings.begin(), data.listings.end(),
                              [&](const Listing& l) { return l.slug == slug; });
       ++n) {
    slug = base + "-" + std::to_string(n);
  }
  return slug;
}

// The caller's shop, opened on their first listing; a buyer who lists something becomes a seller.
Shop& shop_for_seller(MarketData& data, User& seller) {
  // An existing shop is returned unchanged, with no role change.
  if (Shop* shop = data.shop_of_owner(seller.id)) return *shop;
  std::string base = slugify(seller.display_name + " shop");
  if (base.empty()) base = "shop";
  // Slug collisions are resolved the same way as in unique_listing_slug.
  std::string slug = base;
  for (int n = 2; std::any_of(data.shops.begin(), data.shops.end(),
                              [&](const Shop& s) { return s.slug == slug; });
       ++n) {
    slug = base + "-" + std::to_string(n);
  }
  data.shops.push_back({data.next_id("shop"), seller.display_name + "'s Shop", slug,
                        "Handmade goods by " + seller.display_name + ".", seller.id});
  // Only a buyer is promoted; an admin or seller keeps their role.
  if (seller.role == "buyer") seller.role = "seller";
  // The reference is to the shop just pushed, and a later push to data.shops can move it.
  return data.shops.back();
}

}  // namespace

Reply list_listings(MarketData& data, const Call& call) {
  PageRequest page;
  // Invalid paging returns 400 before any listing is read.
  if (auto error = read_page(call, page)) return *error;
  // Newest first, as a marketplace lists them: a listing just made is on the first page.
  auto active = active_listings(data);
  // created_at strings are compared as text, which orders these ISO-style timestamps by time.
  // stable_sort keeps storage order among equal timestamps, such as seed listings that share one.
  std::stable_sort(active.begin(), active.end(), [](const Listing* a, const Listing* b) {
    return a->created_at > b->created_at;
  });
  nlohmann::json items = nlohmann::json::array();
  for (const Listing* listing : page_slice(active, page)) items.push_back(listing_summary_json(*listing));
  // The totals count every active listing, not just this page. total_pages uses the same ceiling
  // division as page_slice, e.g. 21 listings at 20 per page give 2.
  const std::uint64_t total = active.size();
  return ok({{"data", std::move(items)},
             {"page", page.page},
             {"per_page", page.per_page},
             {"total", total},
             {"total_pages", (total + page.per_page - 1) / page.per_page}});
}

Reply get_listing(MarketData& data, const Call& call) {
  // Looked up by id only; an inactive or sold-out listing is still returned.
  const Listing* listing = data.find_listing(call.params.at(0));
  if (listing == nullptr) return fail(404, "listing not found");
  return ok(listing_detail_json(*listing));
}

// All validation finishes before shop_for_seller, which may open a shop and change the caller's
// role, so a rejected request changes nothing.
Reply create_listing(MarketData& data, const Call& call) {
  FieldReader fields(call.body);
  const std::string title = fields.text("title");
  const std::string description = fields.text("description");
  // The wide read ranges only make FieldReader reject non-integers. The real limits are the checks
  // below.
  const std::int64_t price_cents = fields.integer("price_cents", INT64_MIN, INT64_MAX);
  const std::string currency = fields.text("currency");
  const std::int64_t quantity = fields.integer("quantity", INT32_MIN, INT32_MAX);
  const std::optional<std::string> category_id = fields.optional_text("category_id");
  const bool made_to_order = fields.boolean("is_made_to_order", false);
  const std::int64_t production = fields.integer("production_time_hours", INT32_MIN, INT32_MAX);
  if (fields.failure()) return *fields.failure();

  // size() counts bytes, so multi-byte UTF-8 text reaches the limit before 140 characters. A
  // whitespace-only title is rejected.
  if (trim(title).empty() || title.size() > 140) return fail(422, "title must be 1 to 140 characters");
  if (trim(description).empty() || description.size() > 5000) {
    return fail(422, "description must be 1 to 5000 characters");
  }
  // A currency is accepted only when usd_cents_per_unit yields a value, so search filters and cart
  // totals can price every listing in USD cents.
  if (!usd_cents_per_unit(currency)) return fail(422, "unsupported currency `" + currency + "`");
  if (price_cents <= 0 || price_cents > 100'000'000'000) {
    return fail(422, "price_cents must be between 1 and 100000000000");
  }
  if (quantity < 1 || quantity > 100'000) return fail(422, "quantity must be between 1 and 100000");
  // Both bounds are inclusive, and 0 is allowed.
  if (production < 0 || production > 8760) {
    return fail(422, "production_time_hours must be between 0 and 8760");
  }
  // An absent category_id leaves the listing uncategorised. A given one must exist, or the reply
  // is 404.
  if (category_id && data.find_category(*category_id) == nullptr) {
    return fail(404, "category not found");
  }

  Listing listing;
  listing.id = data.next_id("lst");
  listing.shop_id = shop_for_seller(data, *call.caller).id;
  listing.title = title;
  // The slug is chosen before push_back, so the new listing is never compared with itself.
  listing.slug = unique_listing_slug(data, title);
  listing.price = Money{price_cents, currency};
  listing.description = description;
  listing.quantity = static_cast<std::int32_t>(quantity);
  listing.status = "active";
  listing.category_id = category_id;
  listing.is_made_to_order = made_to_order;
  listing.production_time_hours = static_cast<std::int32_t>(production);
  listing.created_at = utc_now();
  data.listings.push_back(std::move(listing));
  // Returned from back() because `listing` has been moved.
  return created(listing_detail_json(data.listings.back()));
}

// Filters active listings by words, category and a USD price range, then pages the hits. The reply
// carries no total.
Reply search_listings(MarketData& data, const Call& call) {
  PageRequest page;
  if (auto error = read_page(call, page)) return *error;
  std::optional<std::int64_t> min_price;
  std::optional<std::int64_t> max_price;
  if (auto error = read_price_bound(call, "min_price", min_price)) return *error;
  if (auto error = read_price_bound(call, "max_price", max_price)) return *error;
  const auto q = call.query.find("q");
  const auto words = words_of(q == call.query.end() ? std::string() : q->second);
  const auto category = call.query.find("category");
  // For the wide-page category, named by slug or id, the page size is forced after read_page, so
  // the query's per_page is ignored: per_page=10 still yields pages of kWidePageSize.
  if (category != call.query.end() &&
      (category->second == kWidePageCategory || category->second == kWidePageCategoryId)) {
    page.per_page = kWidePageSize;
  }

  std::vector<const Listing*> hits;
  for (const Listing* listing : active_listings(data)) {
    if (!matches_words(*listing, words)) continue;
    // An empty category value means no category filter.
    if (category != call.query.end() && !category->second.empty() &&
        !in_category(data, *listing, category->second)) {
      continue;
    }
    // Bounds are compared with the listing's price converted to USD cents, whatever its currency.
    // Both ends are inclusive.
    const double usd = to_usd_cents(listing->price);
    if (min_price && usd < static_cast<double>(*min_price)) continue;
    if (max_price && usd > static_cast<double>(*max_price)) continue;
    hits.push_back(listing);
  }
  nlohmann::json results = nlohmann::json::array();
  for (const Listing* listing : page_slice(hits, page)) results.push_back(search_item_json(*listing));
  return ok({{"results", std::move(results)}, {"page", page.page}, {"per_page", page.per_page}});
}

// Other active listings of the same category first, then of the same shop.
Reply similar_listings(MarketData& data, const Call& call) {
  // The origin itself may be inactive; only the candidates must be active.
  const Listing* origin = data.find_listing(call.params.at(0));
  if (origin == nullptr) return fail(404, "listing not found");
  std::vector<const Listing*> picks;
  // Each pass walks active listings in storage order. It stops once kSimilarCount are picked and
  // skips the origin and earlier picks, so the second pass only tops up.
  auto take = [&](auto&& wanted) {
    for (const Listing* listing : active_listings(data)) {
      if (picks.size() == kSimilarCount) return;
      if (listing->id == origin->id || std::find(picks.begin(), picks.end(), listing) != picks.end()) {
        continue;
      }
      if (wanted(*listing)) picks.push_back(listing);
    }
  };
  // With no category on the origin this pass picks nothing. If it finds two category siblings, two
  // places remain for listings from the same shop.
  take([&](const Listing& l) { return origin->category_id && l.category_id == origin->category_id; });
  take([&](const Listing& l) { return l.shop_id == origin->shop_id; });
  nlohmann::json items = nlohmann::json::array();
  for (const Listing* listing : picks) items.push_back(search_item_json(*listing));
  return ok(std::move(items));
}

Reply listing_reviews(MarketData& data, const Call& call) {
  const Listing* listing = data.find_listing(call.params.at(0));
  if (listing == nullptr) return fail(404, "listing not found");
  // Unpublished reviews are left out; the rest are sorted newest first by created_at text.
  std::vector<const Review*> reviews;
  for (const Review& review : data.reviews) {
    if (review.listing_id == listing->id && review.published) reviews.push_back(&review);
  }
  std::stable_sort(reviews.begin(), reviews.end(),
                   [](const Review* a, const Review* b) { return a->created_at > b->created_at; });
  nlohmann::json items = nlohmann::json::array();
  for (const Review* review : reviews) items.push_back(review_json(*review));
  return ok(std::move(items));
}

// A shop's address may name it by its slug; the answer always carries its id.
static const Shop* shop_by_id_or_slug(MarketData& data, const std::string& key) {
  // The id is tried first, then the slug, so a shop whose id equals another shop's slug wins.
  if (const Shop* shop = data.find_shop(key)) return shop;
  for (const Shop& shop : data.shops) {
    if (shop.slug == key) return &shop;
  }
  return nullptr;
}

Reply get_shop(MarketData& data, const Call& call) {
  const Shop* shop = shop_by_id_or_slug(data, call.params.at(0));
  if (shop == nullptr) return fail(404, "shop not found");
  // Only active listings are counted.
  std::int64_t active = 0;
  for (const Listing& listing : data.listings) {
    if (listing.shop_id == shop->id && listing.status == "active") ++active;
  }
  int rating_sum = 0;
  int rating_count = 0;
  // Every published review on one of the shop's listings counts, including ratings outside 1 to 5.
  // Reviews whose listing cannot be found are skipped.
  for (const Review& review : data.reviews) {
    const Listing* listing = data.find_listing(review.listing_id);
    if (review.published && listing != nullptr && listing->shop_id == shop->id) {
      rating_sum += review.rating;
      ++rating_count;
    }
  }
  // Rounded to one decimal: ratings 5, 5 and 4 give 14/3 ≈ 4.667, and round(46.67) = 47 gives 4.7.
  // With no reviews the average is 0.0.
  const double average =
      rating_count == 0 ? 0.0 : std::round(10.0 * rating_sum / rating_count) / 10.0;
  return ok(shop_detail_json(*shop, average, active));
}

Reply shop_listings(MarketData& data, const Call& call) {
  const Shop* shop = shop_by_id_or_slug(data, call.params.at(0));
  if (shop == nullptr) return fail(404, "shop not found");
  nlohmann::json items = nlohmann::json::array();
  // Only active listings of the shop, in storage order.
  for (const Listing* listing : active_listings(data)) {
    if (listing->shop_id == shop->id) items.push_back(shop_listing_json(*listing));
  }
  return ok(std::move(items));
}

Reply list_categories(MarketData& data, const Call&) {
  nlohmann::json items = nlohmann::json::array();
  // Categories in stored order; the call itself is not read.
  for (const Category& category : data.categories) items.push_back(category_json(category));
  return ok(std::move(items));
}

}  // namespace quilora::mock::demo
