// Administration: statistics, users, sample data, categories, featured listings, home-page texts.

#include <algorithm>

#include "tools/mock_marketplace/demo/demo_data.hpp"
#include "tools/mock_marketplace/demo/endpoints.hpp"
#include "tools/mock_marketplace/demo/json_views.hpp"
#include "tools/mock_marketplace/demo/request_parsing.hpp"
#include "tools/mock_marketplace/demo/text_utils.hpp"

namespace quilora::mock::demo {

namespace {

// Upper bound in bytes on each home-page text in save_site_content.
constexpr std::size_t kMaxContentText = 500;

bool valid_category_slug(const std::string& slug) {
  // Since the last character cannot be '-', slug[i + 1] below is read only while i + 1 is inside
  // the slug.
  if (slug.empty() || slug.size() > 60 || slug.front() == '-' || slug.back() == '-') return false;
  for (std::size_t i = 0; i < slug.size(); ++i) {
    const char c = slug[i];
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    // Only a-z, 0-9 and single dashes pass: "new-arrivals" is valid, "a--b", "-a" and "Shoes" are
    // not.
    if (!allowed || (c == '-' && slug[i + 1] == '-')) return false;
  }
  return true;
}

// Wraps the list under "featured", unlike list_featured, which answers the bare array.
nlohmann::json featured_json(const MarketData& data) { return {{"featured", data.featured}}; }

}  // namespace

Reply dashboard_stats(MarketData& data, const Call&) {
  // total_listings counts only listings whose status is "active", and pending_reviews counts
  // unpublished reviews.
  const auto active = std::count_if(data.listings.begin(), data.listings.end(),
                                    [](const Listing& l) { return l.status == "active"; });
  const auto pending = std::count_if(data.reviews.begin(), data.reviews.end(),
                                     [](const Review& r) { return !r.published; });
  std::int64_t revenue = 0;
  for (const Order& order : data.orders) {
    // On overflow the builtin stores the wrapped sum, so that case sets INT64_MAX instead.
    if (__builtin_add_overflow(revenue, order.total_cents, &revenue)) revenue = INT64_MAX;
  }
  return ok({{"total_users", static_cast<std::int64_t>(data.users.size())},
             {"total_listings", static_cast<std::int64_t>(active)},
             {"total_orders", static_cast<std::int64_t>(data.orders.size())},
             {"pending_reviews", static_cast<std::int64_t>(pending)},
             {"total_revenue_cents", revenue}});
}

Reply list_users(MarketData& data, const Call&) {
  nlohmann::json rows = nlohmann::json::array();
  for (const User& user : data.users) rows.push_back(user_summary_json(user));
  return ok(std::move(rows));
}

Reply seed_data(MarketData& data, const Call&) {
  // Answers the counts that add_sample_data reports.
  const SeedSummary summary = add_sample_data(data);
  return ok({{"categories_added", summary.categories_added},
             {"users_added", summary.users_added},
             {"listings_added", summary.listings_added}});
}

Reply create_category(MarketData& data, const Call& call) {
  FieldReader fields(call.body);
  const std::string name = fields.text("name");
  const std::string slug = fields.text("slug");
  const std::optional<std::string> description = fields.optional_text("description");
  if (fields.failure()) return *fields.failure();

  // Only the name is trimmed; the slug must already be in its final form.
  const std::string clean_name(trim(name));
  if (clean_name.empty() || clean_name.size() > 60) return fail(422, "name must be 1 to 60 characters");
  if (!valid_category_slug(slug)) {
    return fail(422, "slug must be lower-case letters and digits joined by single dashes");
  }
  if (description && description->size() > 500) {
    return fail(422, "description must be at most 500 characters");
  }
  // Each existing category is checked for the same slug before a name equal up to ASCII case, so
  // the first clash decides the message.
  for (const Category& category : data.categories) {
    if (category.slug == slug) return fail(409, "a category with this slug already exists");
    if (to_lower_ascii(category.name) == to_lower_ascii(clean_name)) {
      return fail(409, "a category with this name already exists");
    }
  }
  Category category{data.next_id("cat"), clean_name, slug, std::nullopt};
  // A blank description is dropped, a non-blank one is stored untrimmed; the 500 limit was checked
  // on the raw text.
  if (description && !trim(*description).empty()) category.description = *description;
  data.categories.push_back(std::move(category));
  return created(category_json(data.categories.back()));
}

Reply delete_category(MarketData& data, const Call& call) {
  // at throws std::out_of_range if the route supplied no parameter; id refers into call.params, so
  // it stays valid after the erase.
  const std::string& id = call.params.at(0);
  auto it = std::find_if(data.categories.begin(), data.categories.end(),
                         [&](const Category& c) { return c.id == id; });
  if (it == data.categories.end()) return fail(404, "category not found");
  data.categories.erase(it);
  // Listings of the removed category lose their category_id rather than keep pointing at a
  // category that no longer exists.
  for (Listing& listing : data.listings) {
    if (listing.category_id == id) listing.category_id.reset();
  }
  return ok({{"deleted", id}});
}

Reply list_featured(MarketData& data, const Call&) { return ok(data.featured); }

Reply add_featured(MarketData& data, const Call& call) {
  FieldReader fields(call.body);
  const std::string listing_id = fields.text("listing_id");
  if (fields.failure()) return *fields.failure();
  // The listing must exist and not be featured yet, so the list holds no duplicates from here and
  // keeps the order of addition.
  if (data.find_listing(listing_id) == nullptr) return fail(404, "listing not found");
  if (std::find(data.featured.begin(), data.featured.end(), listing_id) != data.featured.end()) {
    return fail(409, "listing is already featured");
  }
  data.featured.push_back(listing_id);
  return ok(featured_json(data));
}

Reply remove_featured(MarketData& data, const Call& call) {
  // No listing lookup is made, so an id can be removed even if its listing is gone.
  auto it = std::find(data.featured.begin(), data.featured.end(), call.params.at(0));
  if (it == data.featured.end()) return fail(404, "listing is not featured");
  data.featured.erase(it);
  return ok(featured_json(data));
}

Reply get_site_content(MarketData& data, const Call&) { return ok(site_content_json(data.content)); }

Reply save_site_content(MarketData& data, const Call& call) {
  FieldReader fields(call.body);
  // The new content is built and checked in full before data.content is replaced, so a rejected
  // request changes nothing.
  SiteContent content;
  content.hero_title = fields.text("hero_title");
  content.hero_subtitle = fields.text("hero_subtitle");
  content.featured_heading = fields.text("featured_heading");
  if (fields.failure()) return *fields.failure();
  // Only hero_title must be non-blank; the other two texts may be empty but share the 500-byte
  // limit.
  if (trim(content.hero_title).empty()) return fail(422, "hero_title must not be empty");
  for (const std::string* text : {&content.hero_title, &content.hero_subtitle, &content.featured_heading}) {
    if (text->size() > kMaxContentText) return fail(422, "texts must be at most 500 characters");
  }
  data.content = std::move(content);
  return ok(site_content_json(data.content));
}

}  // namespace quilora::mock::demo
