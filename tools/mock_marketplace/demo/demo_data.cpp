/*
 * Builds the in-memory marketplace the mock server starts with, plus an on-demand seed action.
 * DemoPasswords::from_environment lets environment variables replace the three demo passwords.
 * build_demo_data then adds users, shops, categories, listings, orders priced from those listings,
 * reviews, conversations, a cart, featured ids and home-page text. It sets the id counters to
 * match the seeded ids and appends the catalogue extras and purchase samples. add_sample_data can
 * run on data that is already built, adding only what is missing and reporting counts.
 */
#include "tools/mock_marketplace/demo/demo_data.hpp"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "tools/mock_marketplace/demo/catalogue_data.hpp"
#include "tools/mock_marketplace/demo/credentials.hpp"
#include "tools/mock_marketplace/demo/money.hpp"
#include "tools/mock_marketplace/demo/text_utils.hpp"

namespace quilora::mock {

// An unset or empty variable leaves that field as the struct initialised it.
DemoPasswords DemoPasswords::from_environment() {
  DemoPasswords passwords;
  auto take = [](const char* name, std::string& target) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') target = value;
  };
  take("QUILORA_DEMO_ADMIN_PASSWORD", passwords.admin);
  take("QUILORA_DEMO_SELLER_PASSWORD", passwords.seller);
  take("QUILORA_DEMO_BUYER_PASSWORD", passwords.buyer);
  return passwords;
}

}  // namespace quilora::mock

namespace quilora::mock::demo {

namespace {

// A flat coloured picture as an inline SVG, so listings show images without any file server.
std::string swatch_image(std::string_view colour) {
  // Single quotes inside the SVG avoid any double-quote escaping; colour is six hex digits without
  // '#'.
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 3'><rect width='4' height='3' fill='#" +
      std::string(colour) + "'/><circle cx='2' cy='1.5' r='0.8' fill='#ffffff' fill-opacity='0.35'/></svg>";
  std::string uri = "data:image/svg+xml,";
  // Percent-encodes only <, >, # and space, which covers this fixed markup; a bare '#' would start
  // a URI fragment. e.g. fill='#c9b79c' becomes fill='%23c9b79c'.
  for (char c : svg) {
    switch (c) {
      case '<': uri += "%3C"; break;
      case '>': uri += "%3E"; break;
      case '#': uri += "%23"; break;
      case ' ': uri += "%20"; break;
      default: uri.push_back(c);
    }
  }
  return uri;
}

void add_user(MarketData& data, std::string id, std::string username, std::string email,
              std::string display_name, std::string role, std::string_view password,
              std::string created_at) {
  // set_password fills the salt and hash below, so the plain password is never stored in the user.
  User user{std::move(id), std::move(username), std::move(email), std::move(display_name),
            std::move(role), {}, {}, std::move(created_at)};
  set_password(user, password);
  data.users.push_back(std::move(user));
}

// One row of the seed table; an empty category or colour string means none.
struct ListingSeed {
  const char* id;
  const char* shop_id;
  const char* category_id;
  const char* title;
  std::int64_t amount;
  const char* currency;
  std::int32_t quantity;
  bool made_to_order;
  std::int32_t production_hours;
  const char* image_colour;  // empty: no picture
  const char* description;
};

Listing make_listing(const ListingSeed& seed, const char* created_at) {
  Listing listing;
  listing.id = seed.id;
  listing.shop_id = seed.shop_id;
  listing.title = seed.title;
  listing.slug = slugify(seed.title);
  listing.price = Money{seed.amount, seed.currency};
  listing.description = seed.description;
  listing.quantity = seed.quantity;
  // Stock 0 seeds a sold_out listing, as with lst-018; any positive stock is active.
  listing.status = seed.quantity > 0 ? "active" : "sold_out";
  // Emptiness is tested on the first character, so these pointers must not be null.
  if (*seed.category_id != '\0') listing.category_id = seed.category_id;
  listing.is_made_to_order = seed.made_to_order;
  listing.production_time_hours = seed.production_hours;
  // The colour becomes an inline data URI, so no image file is needed.
  if (*seed.image_colour != '\0') listing.primary_image = swatch_image(seed.image_colour);
  listing.created_at = created_at;
  return listing;
}

// Replaces any existing categories; three have no description.
void add_categories(MarketData& data) {
  data.categories = {
      {"cat-001", "Art & Painting", "art", "Original paintings, prints and drawings."},
      {"cat-002", "Jewelry", "jewelry", "Rings, pendants and earrings made by hand."},
      {"cat-003", "Ceramics", "ceramics", "Wheel-thrown and hand-built pottery."},
      {"cat-004", "Fiber & Textiles", "fiber", "Weaving, knitting, dyeing and embroidery."},
      {"cat-005", "Home Decor", "home-decor", std::nullopt},
      {"cat-006", "Woodworking", "woodworking", "Boards, spoons and furniture from solid wood."},
      {"cat-007", "Glass Art", "glass", "Blown, fused and stained glass."},
      {"cat-008", "Paper Crafts", "paper", std::nullopt},
      {"cat-009", "Candles & Soap", "body", std::nullopt},
      {"cat-010", "Supplies & Kits", "supplies", "Tools and materials for makers."},
  };
}

void add_listings(MarketData& data) {
  static constexpr ListingSeed kListings[] = {
      {"lst-001", "shop-001", "cat-003", "Speckled Stoneware Mug", 3200, "USD", 12, false, 0, "c9b79c",
       "Wheel-thrown stoneware mug with a speckled oatmeal glaze. Holds 350 ml; dishwasher safe."},
      {"lst-002", "shop-001", "cat-003", "Blue Ash-Glazed Vase", 8500, "USD", 3, false, 0, "3f6e9a",
       "Tall vase with a runny blue ash glaze over dark clay. Each one is unique."},
      {"lst-003", "shop-001", "cat-003", "Set of Four Ramen Bowls", 14800, "USD", 4, true, 336, "",
       "Deep bowls in a satin white glaze, thrown to order in a set of four."},
      {"lst-004", "shop-002", "cat-006", "Walnut Serving Board", 6900, "EUR", 5, false, 0, "6b4a2f",
       "Solid black walnut board finished with food-safe oil and beeswax."},
      {"lst-005", "shop-002", "cat-006", "Hand-Carved Oak Spoon Set", 3400, "EUR", 10, false, 0, "",
       "Three spoons carved from green oak: a stirring spoon, a ladle and a scoop."},
      {"lst-006", "shop-002", "cat-005", "Birch Wall Shelf", 11900, "EUR", 6, true, 72, "d8c3a0",
       "Floating shelf of Finnish birch plywood, cut to your chosen length."},
      {"lst-007", "shop-003", "cat-002", "Dichroic Glass Pendant", 4800, "JPY", 6, false, 0, "7a3fa0",
       "Fused dichroic glass pendant on a sterling silver chain; shifts from violet to gold."},
      {"lst-008", "shop-003", "cat-007", "Hand-Blown Glass Tumbler Pair", 6200, "JPY", 8, false, 0, "",
       "Two clear tumblers with a pale green rim, blown and shaped by hand."},
      {"lst-009", "shop-003", "cat-007", "Stained Glass Sun Catcher", 3900, "JPY", 4, false, 0, "e0a030",
       "Leaded stained glass sun in amber and red, ready to hang in a window."},
      {"lst-010", "shop-003", "cat-002", "Silver Leaf Earrings", 7500, "JPY", 5, false, 0, "",
       "Hammered sterling silver leaves on hypoallergenic hooks."},
      {"lst-011", "shop-004", "cat-004", "Merino Wool Throw Blanket", 12500, "GBP", 3, false, 0, "9a4f3f",
       "Handwoven throw of undyed merino in a herringbone twill. 130 x 170 cm."},
      {"lst-012", "shop-004", "cat-004", "Hand-Dyed Silk Scarf", 4500, "GBP", 7, false, 0, "",
       "Habotai silk scarf dyed with madder and indigo; every pattern differs."},
      {"lst-013", "shop-004", "cat-001", "Watercolour Coastal Print", 2800, "GBP", 20, false, 0, "5f9ea0",
       "Giclee print of an original watercolour of the Cornish coast, A4."},
      {"lst-014", "shop-004", "cat-001", "Original Oil Painting: Harbour at Dusk", 42000, "GBP", 1, false, 0,
       "2f3e5c", "Oil on linen, 50 x 40 cm, signed and framed in oak."},
      {"lst-015", "shop-004", "cat-008", "Handbound Leather Journal", 3600, "GBP", 9, false, 0, "",
       "Coptic-stitched journal with 200 pages of cotton paper and a goatskin cover."},
      {"lst-016", "shop-001", "cat-009", "Lavender Soy Candle", 1800, "USD", 25, false, 0, "b7a6d6",
       "Hand-poured soy wax candle scented with lavender oil, in a reusable stoneware jar."},
      {"lst-017", "shop-001", "cat-010", "Beginner Pottery Tool Kit", 2400, "USD", 15, false, 0, "",
       "Eight essential clay tools in a canvas roll: ribs, loop tools, needle and sponge."},
      {"lst-018", "shop-004", "cat-005", "Macrame Plant Hanger", 2200, "GBP", 0, false, 0, "",
       "Cotton cord plant hanger with a wooden ring. Sold out for now."},
  };
  // Every seed shares one creation time, so list_listings' stable sort keeps this table order
  // among them.
  for (std::size_t i = 0; i < std::size(kListings); ++i) {
    data.listings.push_back(make_listing(kListings[i], "2024-03-01T09:00:00Z"));
  }
}

// rev-007 is unpublished, so listing_reviews and get_shop's average ignore it.
void add_reviews(MarketData& data) {
  data.reviews = {
      {"rev-001", "lst-001", "ord-001", "usr-002", "usr-003", 5, "My new favourite mug",
       "Perfect weight and the glaze is even nicer in person.", 4, "2024-04-02T18:20:00Z", true},
      {"rev-002", "lst-001", "ord-004", "usr-007", "usr-003", 4, "Lovely, a bit small",
       "Beautiful glaze; I expected it to hold a little more.", 1, "2024-04-20T08:05:00Z", true},
      {"rev-003", "lst-004", "ord-001", "usr-002", "usr-004", 5, "Stunning board",
       "The grain is gorgeous and it arrived well packed.", 7, "2024-04-03T12:00:00Z", true},
      {"rev-004", "lst-007", "ord-002", "usr-007", "usr-005", 5, "Catches the light beautifully",
       "Even prettier than the photos. Fast shipping too.", 3, "2024-04-11T16:45:00Z", true},
      {"rev-005", "lst-011", "ord-002", "usr-007", "usr-006", 4, "Warm and soft",
       "Very well made. The colour is slightly darker than shown.", 2, "2024-04-12T21:10:00Z", true},
      {"rev-006", "lst-013", "ord-003", "usr-002", "usr-006", 5, "Beautiful print",
       "Colours are true to the original and the paper is heavy.", 0, "2024-04-15T10:30:00Z", true},
      {"rev-007", "lst-002", "ord-004", "usr-007", "usr-003", 3, "Nice vase, slow delivery",
       "The vase is lovely but it took three weeks to arrive.", 0, "2024-04-22T14:00:00Z", false},
  };
}

// Seeded orders are marked delivered and priced the way place_order prices them: each listing's
// price in USD cents times the quantity, summed and rounded once. They do not reduce stock. Every
// listing id passed in must name a listing already in data.listings.
Order make_order(const MarketData& data, const char* id, const char* buyer, const char* method,
                 std::vector<std::pair<const char*, std::int32_t>> lines, const char* created_at) {
  Order order;
  order.id = id;
  order.buyer_id = buyer;
  order.payment_method = method;
  order.status = "delivered";
  order.created_at = created_at;
  // One buyer gets a different address; every other buyer shares this default.
  order.shipping_address = {"Robin Hale", "12 Harbour Lane", "Portland", "OR", "97201", "United States"};
  if (order.buyer_id == "usr-007") {
    order.shipping_address = {"Sam Ortiz", "88 King Street W", "Toronto", "ON", "M5H 1A1", "Canada"};
  }
  double total = 0;
  // e.g. ord-001 sums 2 × 3200 USD cents for lst-001 and lst-004's 6900 EUR converted by
  // to_usd_cents.
  for (const auto& [listing_id, quantity] : lines) {
    auto listing = std::find_if(data.listings.begin(), data.listings.end(),
                                [&](const Listing& l) { return l.id == listing_id; });
    order.lines.push_back({listing->id, listing->title, listing->price, quantity});
    total += to_usd_cents(listing->price) * quantity;
  }
  order.total_cents = saturating_round(total);
  return order;
}

void add_conversations(MarketData& data) {
  data.conversations = {
      {"conv-001", "usr-002", "usr-003", "Question about the blue vase", "lst-002",
       {{"msg-001", "usr-002", "Hi Mira! How tall is the blue vase, and is it watertight?", true,
         "2024-04-18T09:12:00Z"},
        {"msg-002", "usr-003", "Hi Robin, it is 32 cm tall and fully glazed inside, so yes!", true,
         "2024-04-18T11:40:00Z"},
        {"msg-003", "usr-003", "I can also ship it in a double box if you like.", false,
         "2024-04-18T11:42:00Z"}}},
      {"conv-002", "usr-002", "usr-006", "Custom scarf colours", std::nullopt,
       {{"msg-004", "usr-002", "Could you dye a scarf in greens rather than blues?", true,
         "2024-04-25T15:00:00Z"},
        {"msg-005", "usr-006", "Certainly, I can use weld and indigo for a leafy green.", true,
         "2024-04-25T17:30:00Z"}}},
      {"conv-003", "usr-007", "usr-005", "Shipping to Canada", "lst-008",
       {{"msg-006", "usr-007", "Do you ship the tumblers to Canada?", false, "2024-05-01T08:00:00Z"}}},
  };
  // Outside the "conv" counter, so a new conversation never takes its id.
  Conversation withdrawn{"conv-old-001", "usr-002", "usr-004", "Engraving a walnut board",
                         "lst-004",
                         {{"msg-old-001", "usr-004", "Happy to engrave initials on the back.", false,
                           "2024-03-02T10:00:00Z"}}};
  // Set after construction, since the brace initialiser above does not reach this member.
  withdrawn.withdrawn = true;
  data.conversations.push_back(std::move(withdrawn));
}

}  // namespace

MarketData build_demo_data(const DemoPasswords& passwords) {
  MarketData data;
  // Ids run usr-001 to usr-007. Sellers share one password and buyers another.
  add_user(data, "usr-001", "admin", "admin@quilora.test", "Marketplace Admin", "admin",
           passwords.admin, "2024-01-05T08:00:00Z");
  add_user(data, "usr-002", "robin", "buyer@quilora.test", "Robin Hale", "buyer", passwords.buyer,
           "2024-01-20T10:30:00Z");
  add_user(data, "usr-003", "mira", "mira@quilora.test", "Mira Okafor", "seller", passwords.seller,
           "2024-01-08T09:15:00Z");
  add_user(data, "usr-004", "tomas", "tomas@quilora.test", "Tomas Lind", "seller", passwords.seller,
           "2024-01-09T14:00:00Z");
  add_user(data, "usr-005", "hana", "hana@quilora.test", "Hana Sato", "seller", passwords.seller,
           "2024-01-11T02:45:00Z");
  add_user(data, "usr-006", "oliver", "oliver@quilora.test", "Oliver Pryce", "seller",
           passwords.seller, "2024-01-12T16:20:00Z");
  add_user(data, "usr-007", "sam", "sam@quilora.test", "Sam Ortiz", "buyer", passwords.buyer,
           "2024-02-02T19:05:00Z");

  // The last field of each shop is its owner's user id, which shop_of_owner and add_to_cart's
  // own-listing check compare against.
  data.shops = {
      {"shop-001", "Mira's Clay Studio", "miras-clay-studio",
       "Functional stoneware and candles from a small studio in Portland.", "usr-003"},
      {"shop-002", "Lind Woodworks", "lind-woodworks",
       "Boards, spoons and shelves carved from sustainably felled Nordic wood.", "usr-004"},
      {"shop-003", "Hana Glass Atelier", "hana-glass-atelier",
       "Blown and fused glass, jewellery and sun catchers from Kyoto.", "usr-005"},
      {"shop-004", "Pryce & Thread", "pryce-and-thread",
       "Textiles, prints and paintings from the Cornish coast.", "usr-006"},
  };
  // Categories and listings must come before the orders, because make_order looks up each
  // listing's title and price.
  add_categories(data);
  add_listings(data);

  data.orders.push_back(make_order(data, "ord-001", "usr-002", "Bitcoin",
                                   {{"lst-001", 2}, {"lst-004", 1}}, "2024-03-25T10:00:00Z"));
  data.orders.push_back(make_order(data, "ord-002", "usr-007", "Lightning",
                                   {{"lst-007", 1}, {"lst-011", 1}}, "2024-04-01T13:30:00Z"));
  data.orders.push_back(
      make_order(data, "ord-003", "usr-002", "Escrow", {{"lst-013", 1}}, "2024-04-05T09:45:00Z"));
  data.orders.push_back(make_order(data, "ord-004", "usr-007", "Bank Transfer",
                                   {{"lst-001", 1}, {"lst-002", 1}}, "2024-04-08T17:15:00Z"));
  add_reviews(data);
  add_conversations(data);

  // One line on lst-016. The cart id matches what cart_of would have given this user.
  data.carts["usr-002"] = Cart{"cart-usr-002", {{"ci-001", "lst-016", 1}}};
  data.featured = {"lst-002", "lst-004", "lst-007", "lst-011", "lst-014"};
  data.content = {"Discover Handmade Treasures",
                  "Unique art and crafts from independent makers around the world.",
                  "Featured Listings"};

  // Each counter equals the number of seeded ids with that prefix: lst-001 to lst-018 under lst at
  // 18, ci-001 under ci at 1. The ids added by the next two calls are not counted here.
  data.id_counters = {{"usr", 7},  {"shop", 4}, {"cat", 10}, {"lst", 18}, {"ord", 4},
                      {"rev", 7},  {"conv", 3}, {"msg", 6},  {"ci", 1}};
  // Runs after the counters are set; its ids use their own prefixes.
  add_catalogue_data(data);
  add_purchase_samples(data, passwords);
  return data;
}

// Each item is looked up by a natural key (category slug, username, shop owner, listing slug), and
// only missing items are added, so repeated runs add nothing new. The counts rise only for added
// categories, users and listings; a newly opened shop is not counted.
SeedSummary add_sample_data(MarketData& data) {
  SeedSummary summary;
  struct SampleCategory {
    const char* name;
    const char* slug;
    const char* description;
  };
  static constexpr SampleCategory kCategories[] = {
      {"Leather Goods", "leather", "Wallets, belts and bags stitched by hand."},
      {"Printmaking", "printmaking", nullptr},
  };
  for (const SampleCategory& sample : kCategories) {
    // Matched by slug alone, so a category renamed but still carrying its slug is not added again.
    const bool present = std::any_of(data.categories.begin(), data.categories.end(),
                                     [&](const Category& c) { return c.slug == sample.slug; });
    if (present) continue;
    // The description stays empty unless the table gives one; Printmaking has none.
    Category category{data.next_id("cat"), sample.name, sample.slug, std::nullopt};
    if (sample.description != nullptr) category.description = sample.description;
    data.categories.push_back(std::move(category));
    ++summary.categories_added;
  }

  const std::string username = "sample.maker";
  auto owner = std::find_if(data.users.begin(), data.users.end(),
                            [&](const User& u) { return u.username == username; });
  std::string owner_id;
  if (owner == data.users.end()) {
    // The id is reserved before add_user so the new user and the shop created below share it.
    owner_id = data.next_id("usr");
    // Nobody signs in as the sample maker: its password is random and never shown.
    add_user(data, owner_id, username, "sample.maker@quilora.test", "Sample Maker", "seller",
             random_secret(), utc_now());
    ++summary.users_added;
  } else {
    owner_id = owner->id;
  }
  // A sample maker who already owns a shop keeps it.
  Shop* shop = data.shop_of_owner(owner_id);
  if (shop == nullptr) {
    data.shops.push_back({data.next_id("shop"), "Sample Maker Studio", "sample-maker-studio",
                          "Sample goods added by the seed action.", owner_id});
    shop = &data.shops.back();
  }
  // Copied as a string so nothing below holds a pointer into data.shops.
  const std::string shop_id = shop->id;

  // Resolves a slug at run time, since category ids depend on what exists or was just added. An
  // unknown slug gives nullopt and an uncategorised listing.
  auto category_id = [&](std::string_view slug) -> std::optional<std::string> {
    for (const Category& c : data.categories) {
      if (c.slug == slug) return c.id;
    }
    return std::nullopt;
  };
  struct SampleListing {
    const char* title;
    const char* category_slug;
    std::int64_t amount;
    const char* currency;
    std::int32_t quantity;
    const char* description;
  };
  static constexpr SampleListing kListings[] = {
      {"Sample Linocut Print", "printmaking", 3500, "USD", 10, "Hand-pulled linocut on washi paper."},
      {"Sample Leather Card Wallet", "leather", 4200, "EUR", 6, "Saddle-stitched vegetable-tanned leather."},
      {"Sample Beeswax Wraps", "supplies", 1500, "GBP", 30, "Set of three reusable food wraps."},
      {"Sample Raku Tea Bowl", "ceramics", 9800, "JPY", 2, "Raku-fired tea bowl with crackle glaze."},
  };
  // Skips any listing whose slug already exists, even one in another shop with the same title.
  for (const SampleListing& sample : kListings) {
    const std::string slug = slugify(sample.title);
    const bool present = std::any_of(data.listings.begin(), data.listings.end(),
                                     [&](const Listing& l) { return l.slug == slug; });
    if (present) continue;
    Listing listing;
    listing.id = data.next_id("lst");
    listing.shop_id = shop_id;
    listing.title = sample.title;
    listing.slug = slug;
    listing.price = Money{sample.amount, sample.currency};
    listing.description = sample.description;
    listing.quantity = sample.quantity;
    listing.status = "active";
    listing.category_id = category_id(sample.category_slug);
    listing.created_at = utc_now();
    data.listings.push_back(std::move(listing));
    ++summary.listings_added;
  }
  return summary;
}

}  // namespace quilora::mock::demo
