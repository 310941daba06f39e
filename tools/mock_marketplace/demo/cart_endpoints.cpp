// The signed-in user's cart, checkout and orders.

#include <algorithm>
#include <array>
#include <string_view>

#include "tools/mock_marketplace/demo/endpoints.hpp"
#include "tools/mock_marketplace/demo/json_views.hpp"
#include "tools/mock_marketplace/demo/money.hpp"
#include "tools/mock_marketplace/demo/request_parsing.hpp"
#include "tools/mock_marketplace/demo/text_utils.hpp"

namespace quilora::mock::demo {

namespace {

// Cap on one cart line's quantity after merging with what is already in the cart. It also keeps
// the merged value well inside the 32-bit range it is cast to when stored.
constexpr std::int64_t kMaxLineQuantity = 10'000;
// Exact, case-sensitive names that place_order accepts. Any other payment_method is answered with
// 422.
constexpr std::array<std::string_view, 6> kPaymentMethods{
    "Bitcoin", "Lightning", "Monero", "Ethereum", "Bank Transfer", "Escrow"};

// Finds the caller's cart and creates an empty one on first use, so every cart endpoint works for
// a user who never added anything. The id is set only on creation: "cart-" plus the user id.
Cart& cart_of(MarketData& data, const User& user) {
  auto [it, inserted] = data.carts.try_emplace(user.id);
  if (inserted) it->second.id = "cart-" + user.id;
  return it->second;
}

// Lines whose listing no longer exists are left out of both items and total. Each price is
// converted to USD cents before multiplying, so a cart mixing currencies sums to one figure,
// rounded once at the end rather than per line.
nlohmann::json cart_json(MarketData& data, const Cart& cart) {
  nlohmann::json items = nlohmann::json::array();
  double total = 0;
  for (const CartLine& line : cart.lines) {
    const Listing* listing = data.find_listing(line.listing_id);
    if (listing == nullptr) continue;
    items.push_back({{"id", line.id},
                     {"listing_id", listing->id},
                     {"title", listing->title},
                     {"price", price_json(listing->price)},
                     {"quantity", line.quantity},
                     {"image_url", listing->primary_image},
                     {"is_made_to_order", listing->is_made_to_order}});
    total += to_usd_cents(listing->price) * line.quantity;
  }
  return {{"id", cart.id}, {"items", std::move(items)}, {"total_cents", saturating_round(total)}};
}

// Built only from the order's own stored lines and address, so later edits to a listing's title or
// price never change an order already placed.
nlohmann::json order_json(const Order& order) {
  nlohmann::json items = nlohmann::json::array();
  for (const OrderLine& line : order.lines) {
    items.push_back({{"listing_id", line.listing_id},
                     {"title", line.title},
                     {"price", price_json(line.price)},
                     {"quantity", line.quantity}});
  }
  const Address& a = order.shipping_address;
  return {{"id", order.id},
          {"status", order.status},
          {"items", std::move(items)},
          {"total_cents", order.total_cents},
          {"payment_method", order.payment_method},
          {"shipping_address",
           {{"full_name", a.full_name},
            {"street", a.street},
            {"city", a.city},
            {"state", a.state},
            {"zip", a.zip},
            {"country", a.country}}},
          {"created_at", order.created_at}};
}

// Whether `quantity` of the listing can be sold; made-to-order items are not limited by stock.
bool in_stock(const Listing& listing, std::int64_t quantity) {
  // e.g. stock 3 allows up to 3, while a made-to-order listing with stock 0 still allows any
  // quantity.
  return listing.is_made_to_order || quantity <= listing.quantity;
}

}  // namespace

Reply get_cart(MarketData& data, const Call& call) {
  return ok(cart_json(data, cart_of(data, *call.caller)));
}

// The merged quantity (existing line plus the request), not the increment alone, is what must pass
// both the 10000 cap and the stock check.
Reply add_to_cart(MarketData& data, const Call& call) {
  FieldReader fields(call.body);
  const std::string listing_id = fields.text("listing_id");
  // Read with the full 32-bit range so FieldReader only rejects non-integers or out-of-range
  // values; zero and negatives are turned away below with 422.
  const std::int64_t quantity = fields.integer("quantity", INT32_MIN, INT32_MAX);
  // Field errors are checked once, after every field has been read.
  if (fields.failure()) return *fields.failure();
  if (quantity <= 0) return fail(422, "quantity must be greater than 0");

  const Listing* listing = data.find_listing(listing_id);
  if (listing == nullptr) return fail(404, "listing not found");
  if (listing->status != "active") return fail(422, "listing is not available");
  const Shop* shop = data.find_shop(listing->shop_id);
  // A listing whose shop cannot be found is not treated as the caller's own.
  if (shop != nullptr && shop->owner_id == call.caller->id) {
    return fail(422, "you cannot buy your own listing");
  }

  Cart& cart = cart_of(data, *call.caller);
  auto line = std::find_if(cart.lines.begin(), cart.lines.end(),
                           [&](const CartLine& l) { return l.listing_id == listing_id; });
  // e.g. 2 already in the cart plus 3 requested makes 5; with stock 4 the reply is "only 4 in
  // stock" and the cart is left as it was.
  const std::int64_t wanted = quantity + (line == cart.lines.end() ? 0 : line->quantity);
  if (wanted > kMaxLineQuantity) return fail(422, "at most 10000 of one listing per order");
  if (!in_stock(*listing, wanted)) {
    return fail(422, "only " + std::to_string(listing->quantity) + " in stock");
  }
  // A cart holds at most one line per listing, which remove_cart_item and place_order's per-line
  // stock check rely on.
  if (line == cart.lines.end()) {
    cart.lines.push_back({data.next_id("ci"), listing_id, static_cast<std::int32_t>(wanted)});
  } else {
    line->quantity = static_cast<std::int32_t>(wanted);
  }
  return ok(cart_json(data, cart));
}

// The path parameter is a listing id, not a cart line id; the reply is 404 if the cart has no line
// for it.
Reply remove_cart_item(MarketData& data, const Call& call) {
  Cart& cart = cart_of(data, *call.caller);
  const std::string& listing_id = call.params.at(0);
  auto line = std::find_if(cart.lines.begin(), cart.lines.end(),
                           [&](const CartLine& l) { return l.listing_id == listing_id; });
  if (line == cart.lines.end()) return fail(404, "listing is not in the cart");
  cart.lines.erase(line);
  return ok(cart_json(data, cart));
}

// Order of work: parse the body, check payment method and address, check every cart line against
// current stock, then build the order and take stock. All checks finish before anything changes,
// so a failing request leaves cart and stock untouched.
Reply place_order(MarketData& data, const Call& call) {
  FieldReader fields(call.body);
  const std::string payment_method = fields.text("payment_method");
  Address address;
  {
    FieldReader shipping = fields.object("shipping_address");
    address.full_name = shipping.text("full_name");
    address.street = shipping.text("street");
    address.city = shipping.text("city");
    address.state = shipping.text("state");
    address.zip = shipping.text("zip");
    address.country = shipping.text("country");
  }
  if (fields.failure()) return *fields.failure();

  if (std::find(kPaymentMethods.begin(), kPaymentMethods.end(), payment_method) ==
      kPaymentMethods.end()) {
    return fail(422, "unsupported payment method `" + payment_method + "`");
  }
  // The state or province is optional: many countries have none.
  for (auto [name, value] : {std::pair{"full_name", &address.full_name},
                             std::pair{"street", &address.street}, std::pair{"city", &address.city},
                             std::pair{"zip", &address.zip}, std::pair{"country", &address.country}}) {
    // Whitespace-only values count as missing. The first missing field in this list is the one
    // reported.
    if (trim(*value).empty()) return fail(422, std::string("shipping_address.") + name + " is required");
  }

  Cart& cart = cart_of(data, *call.caller);
  // Checked after body validation, so a malformed body is reported before an empty cart.
  if (cart.lines.empty()) return fail(422, "cart is empty");
  for (const CartLine& line : cart.lines) {
    const Listing* listing = data.find_listing(line.listing_id);
    // Answers 409 for the first line whose listing is gone, inactive or short of stock.
    if (listing == nullptr || listing->status != "active" || !in_stock(*listing, line.quantity)) {
      return fail(409, "`" + line.listing_id + "` is no longer available in that quantity");
    }
  }

  Order order;
  order.id = data.next_id("ord");
  order.buyer_id = call.caller->id;
  order.payment_method = payment_method;
  order.shipping_address = std::move(address);
  order.status = "pending";
  order.created_at = utc_now();
  double total = 0;
  for (const CartLine& line : cart.lines) {
    // Dereferenced without a null check because the loop above has already returned for any
    // missing listing.
    Listing& listing = *data.find_listing(line.listing_id);
    // Title and price are copied into the order line so the order keeps them if the listing
    // changes later.
    order.lines.push_back({listing.id, listing.title, listing.price, line.quantity});
    total += to_usd_cents(listing.price) * line.quantity;
    // Made-to-order listings keep their stock figure. Others lose the ordered amount and turn
    // sold_out only at exactly 0, e.g. stock 3 minus 3.
    if (!listing.is_made_to_order) {
      listing.quantity -= line.quantity;
      if (listing.quantity == 0) listing.status = "sold_out";
    }
  }
  order.total_cents = saturating_round(total);
  // Cleared only after every line has been copied into the order; the cart itself stays in
  // data.carts.
  cart.lines.clear();
  data.orders.push_back(std::move(order));
  // Serialised from the stored copy because `order` has been moved into the vector.
  return created(order_json(data.orders.back()));
}

// Orders are appended as they are placed, so walking backwards lists the caller's newest first.
// Other buyers' orders are skipped.
Reply list_orders(MarketData& data, const Call& call) {
  nlohmann::json items = nlohmann::json::array();
  for (auto it = data.orders.rbegin(); it != data.orders.rend(); ++it) {
    if (it->buyer_id == call.caller->id) items.push_back(order_json(*it));
  }
  return ok(std::move(items));
}

}  // namespace quilora::mock::demo
