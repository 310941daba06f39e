/*
 * Appends a supply shop with generated listings, one tea-bowl listing and two reviews to an
 * existing MarketData. supply_listing fills the fields every item here shares: shop, stock of 40,
 * active status, the wide-page category and one creation time. add_supplies crosses six shades
 * with eight materials to make 48 numbered listings. add_catalogue_data adds the shop, then the
 * supplies, then the bowl with its category and stock overridden, then reviews on the bowl; all
 * ids are written out literally rather than taken from next_id.
 */
#include "tools/mock_marketplace/demo/catalogue_data.hpp"

#include <cstdio>
#include <string>

#include "tools/mock_marketplace/demo/text_utils.hpp"

namespace quilora::mock::demo {

namespace {

constexpr const char* kShopId = "shop-supply";

Listing supply_listing(std::string id, std::string title, std::int64_t amount, const char* currency,
                       std::string description) {
  Listing listing;
  listing.id = std::move(id);
  listing.shop_id = kShopId;
  // The slug must be taken before title is moved on the next line; swapping the two lines would
  // slugify a moved-from string.
  listing.slug = slugify(title);
  listing.title = std::move(title);
  listing.price = Money{amount, currency};
  listing.description = std::move(description);
  listing.quantity = 40;
  listing.status = "active";
  listing.category_id = std::string(kWidePageCategoryId);
  listing.created_at = "2024-03-10T09:00:00Z";
  return listing;
}

void add_supplies(MarketData& data) {
  struct Material {
    const char* name;
    std::int64_t amount;
    const char* currency;
    const char* description;
  };
  static constexpr Material kMaterials[] = {
      {"Glass Seed Beads", 650, "USD", "Twenty grams of size 11/0 seed beads."},
      {"Floss & Needle Set", 480, "EUR", "Six skeins of mercerised cotton floss and two needles."},
      {"Merino Roving", 1200, "GBP", "Fifty grams of combed merino top for felting and spinning."},
      {"Polymer Clay Block", 350, "USD", "A 57 g block that bakes hard at 130 degrees."},
      {"Linen Thread Spool", 900, "EUR", "Waxed linen thread for bookbinding and leather."},
      {"Watercolour Paper Pad", 1500, "GBP", "Twelve sheets of 300 g/m2 cold-pressed cotton paper."},
      {"Sterling Jump Rings", 2000, "JPY", "Fifty open jump rings of 0.8 mm sterling silver wire."},
      {"Soy Wax Flakes", 1100, "USD", "One kilogram of container soy wax."},
  };
  static constexpr const char* kShades[] = {"Amber", "Teal", "Rose", "Slate", "Ivory", "Moss"};
  // Shared by both loops, so numbers run 1 to 48 with the shade as the outer loop: the first shade
  // gets sup-001 to sup-008.
  int number = 0;
  for (const char* shade : kShades) {
    for (const Material& material : kMaterials) {
      ++number;
      // "sup-" plus three digits and the terminator fits easily in 16 bytes.
      char id[16];
      std::snprintf(id, sizeof id, "sup-%03d", number);
      // The price grows by 25 per item: sup-001 costs 650 + 25 = 675 in its currency, and sup-048
      // costs 1100 + 1200 = 2300 USD.
      data.listings.push_back(supply_listing(id, std::string(material.name) + ", " + shade,
                                             material.amount + 25 * number, material.currency,
                                             std::string(material.description) + " Shade: " + shade + "."));
    }
  }
}

}  // namespace

void add_catalogue_data(MarketData& data) {
  data.shops.push_back({kShopId, "Atelier Supply Shelf", "atelier-supply-shelf",
                        "Beads, threads, clay and paper for makers, sold by the pack.", "usr-005"});
  add_supplies(data);

  Listing bowl = supply_listing(
      "tea-001", "The \"Kyōto\" Tea Bowl — 茶碗", 9800, "JPY",
      "A raku bowl with a \"crackle\" glaze, fired in Kyōto. 手作りの茶碗; each one differs. "
      "Hand-wash only; the glaze's crazing deepens with use, which is wanted rather than a flaw, "
      "and no two bowls share a pattern.");
  // Replaces the supplies category that supply_listing set.
  bowl.category_id = "cat-005";
  bowl.quantity = 2;
  data.listings.push_back(std::move(bowl));

  // A marketplace that imported old reviews may hold ratings outside 1 to 5.
  data.reviews.push_back({"rev-101", "tea-001", "ord-001", "usr-002", "usr-005", 7,
                          "Beyond five stars", "Imported from the old shop, where ratings ran to ten.",
                          2, "2024-04-26T10:00:00Z", true});
  // A second review on the same listing, with a rating of 0, below the usual range.
  data.reviews.push_back({"rev-102", "tea-001", "ord-004", "usr-007", "usr-005", 0, "Unrated",
                          "Left without a rating; the bowl itself is \"perfect\".", 0,
                          "2024-04-27T09:30:00Z", true});
}

}  // namespace quilora::mock::demo
