/*
 * Scripts a ScriptableServer so that almost every string a page shows comes from text(name), keyed
 * by dotted names such as "summary.title", and the window test asks the same text() for what each
 * field must read. script_marketplace registers the administrator's sign-in answer and then calls
 * one helper each for the catalogue, purchase, messages and admin endpoints. Each server.on pairs
 * a method and path with one fixed answer. Refused actions answer an error status whose body is
 * itself a hostile text. Ids the window walks by path (kListingId, kShopId, kConversationId) stay
 * plain so those routes match.
 */
#include "tests/e2e/pages/hostile/hostile_marketplace.hpp"

#include <nlohmann/json.hpp>

#include "tests/e2e/pages/hostile/hostile_text.hpp"

namespace e2e::hostile {

using nlohmann::json;
using quilora::mock::CannedResponse;

namespace {

// The amount goes out as a bare integer; the window test expects pages to print it unformatted,
// e.g. "1999 " followed by the hostile currency text.
json price(std::int64_t amount, std::string currency) {
  return {{"amount", amount}, {"currency", std::move(currency)}};
}

// Every text field is keyed under `name`, so two summaries built with "summary" and "other" carry
// distinct texts; only the id is passed in plain, and the quantity is fixed at 3.
json listing_summary(std::string id, const std::string& name) {
  return {{"id", std::move(id)},
          {"shop_id", text(name + ".shop_id")},
          {"title", text(name + ".title")},
          {"slug", text(name + ".slug")},
          {"price", price(1999, text(name + ".currency"))},
          {"description", text(name + ".description")},
          {"quantity", 3}};
}

// The caller picks `image`, so one helper yields results with a script address, a web address or a
// raw string as primary_image.
json search_item(std::string id, const std::string& name, std::string image) {
  return {{"id", std::move(id)},
          {"title", text(name + ".title")},
          {"slug", text(name + ".slug")},
          {"price", price(2500, text(name + ".currency"))},
          {"description", text(name + ".description")},
          {"primary_image", std::move(image)}};
}

// Both the line id and its listing_id are hostile here; the quantity is fixed at 2 and the line is
// never made to order.
json cart_item(const std::string& name, std::string image) {
  return {{"id", text(name + ".id")},
          {"listing_id", text(name + ".listing_id")},
          {"title", text(name + ".title")},
          {"price", price(2500, text(name + ".currency"))},
          {"quantity", 2},
          {"image_url", std::move(image)},
          {"is_made_to_order", false}};
}

// The sender is passed in so a thread can hold one message from the signed-in administrator and
// one from a hostile sender id.
json message(std::string id, std::string sender, const std::string& name) {
  return {{"id", std::move(id)},
          {"sender_id", std::move(sender)},
          {"body", text(name + ".body")},
          {"is_read", false},
          {"created_at", text(name + ".created_at")}};
}

// Every scripted success answers status 200 with the JSON dumped as its body.
CannedResponse answer(const json& body) { return CannedResponse::json(200, body.dump()); }

// A refused action whose answer body the error text carries to the page.
CannedResponse refusal(int status, const std::string& name) { return CannedResponse::json(status, text(name)); }

// Catalogue answers: the page of listings, the one listing's detail, its review, its similar item,
// search results and one shop with its listings.
void script_catalogue(quilora::mock::ScriptableServer& server) {
  // The home page's and "My Listings"' page of listings; the second id is only linked to.
  server.on("GET", "/api/v1/listings",
            answer({{"data", {listing_summary(kListingId, "summary"), listing_summary(text("summary.id"), "other")}},
                    {"page", 1},
                    {"per_page", 8},
                    {"total", 2},
                    {"total_pages", 1}}));
  // Only kListingId has a detail answer; its status and category_id are hostile texts and its
  // quantity is 1.
  server.on("GET", std::string("/api/v1/listings/") + kListingId,
            answer({{"id", kListingId},
                    {"shop_id", text("detail.shop_id")},
                    {"title", text("detail.title")},
                    {"slug", text("detail.slug")},
                    {"price", price(1999, text("detail.currency"))},
                    {"description", text("detail.description")},
                    {"quantity", 1},
                    {"status", text("detail.status")},
                    {"category_id", text("detail.category_id")}}));
  // One review, rating 4, whose reviewer, seller, order, title, body and date are all hostile
  // texts.
  server.on("GET", std::string("/api/v1/reviews/listing/") + kListingId,
            answer(json::array({{{"id", "rev-1"},
                                 {"listing_id", kListingId},
                                 {"order_id", text("review.order_id")},
                                 {"reviewer_id", text("review.reviewer_id")},
                                 {"seller_id", text("review.seller_id")},
                                 {"rating", 4},
                                 {"title", text("review.title")},
                                 {"body", text("review.body")},
                                 {"helpful_count", 2},
                                 {"created_at", text("review.created_at")}}})));
  // The similar item's id is hostile, so the product page can only link to it as a path under
  // /listings/.
  server.on("GET", std::string("/api/v1/search/similar/") + kListingId,
            answer(json::array({search_item(text("similar.id"), "similar", script_address("similar.image"))})));
  // Three results in order: the plain id with a script-address image, a hostile id with the web
  // image, and an address using the script scheme written with leading blanks, mixed case and an
  // embedded newline, followed by mark(...).
  server.on("GET", "/api/v1/search",
            answer({{"results",
                     {search_item(kListingId, "result", script_address("result.image")),
                      search_item(text("web_result.id"), "web_result", kWebImage),
                      search_item("lst-3", "hidden_result", " \tJaVa\nScRiPt:" + mark("hidden_result.image"))}},
                    {"page", 1},
                    {"per_page", 20}}));
  // The shop answers only under kShopId; its name, slug, description and owner id are hostile, its
  // rating 4.5.
  server.on("GET", std::string("/api/v1/shops/") + kShopId,
            answer({{"id", kShopId},
                    {"name", text("shop.name")},
                    {"slug", text("shop.slug")},
                    {"description", text("shop.description")},
                    {"owner_id", text("shop.owner_id")},
                    {"average_rating", 4.5},
                    {"active_listings", 1}}));
  // The shop's one listing has a hostile id and a script-address image, priced 4500.
  server.on("GET", std::string("/api/v1/shops/") + kShopId + "/listings",
            answer(json::array({{{"id", text("shop_listing.id")},
                                 {"title", text("shop_listing.title")},
                                 {"slug", text("shop_listing.slug")},
                                 {"price", price(4500, text("shop_listing.currency"))},
                                 {"primary_image", script_address("shop_listing.image")}}})));
}

// Purchase answers: a cart with one script-image line and one web-image line, and a checkout that
// always fails.
void script_purchase(quilora::mock::ScriptableServer& server) {
  server.on("GET", "/api/v1/cart",
            answer({{"id", text("cart.id")},
                    {"items", {cart_item("line", script_address("line.image")), cart_item("web_line", kWebImage)}},
                    {"total_cents", 5000}}));
  // Checkout is always refused with 422, so the checkout form can only end in an error toast
  // carrying the hostile body.
  server.on("POST", "/api/v1/checkout", refusal(422, "checkout.error"));
}

// Message answers: one conversation, its thread and a send action that always fails.
void script_messages(quilora::mock::ScriptableServer& server) {
  server.on("GET", "/api/v1/messages/conversations",
            answer(json::array({{{"id", kConversationId},
                                 {"other_user_id", text("conversation.other_user_id")},
                                 {"subject", text("conversation.subject")},
                                 {"listing_id", text("conversation.listing_id")},
                                 {"last_message_at", text("conversation.last_message_at")},
                                 {"last_message", text("conversation.last_message")},
                                 {"unread_count", 2}}})));
  // The first message's sender is kAdminId, the user_id the sign-in answer gives, so the page
  // shows it as the reader's own; listing_id is null.
  server.on("GET", std::string("/api/v1/messages/conversations/") + kConversationId,
            answer({{"id", kConversationId},
                    {"other_user_id", text("thread.other_user_id")},
                    {"subject", text("thread.subject")},
                    {"listing_id", nullptr},
                    {"last_message_at", text("thread.last_message_at")},
                    {"messages", {message("m-1", kAdminId, "own_message"),
                                  message("m-2", text("their_message.sender_id"), "their_message")}}}));
  // Sending is always refused with 400; both the thread's reply box and the new-message form end
  // on this body.
  server.on("POST", "/api/v1/messages/send", refusal(400, "send.error"));
}

// Admin answers: fixed statistics, a failing seed, one user, one category, a refused category
// create, the home texts and the featured ids.
void script_admin(quilora::mock::ScriptableServer& server) {
  server.on("GET", "/api/v1/admin/dashboard",
            answer({{"total_users", 2},
                    {"total_listings", 3},
                    {"total_orders", 4},
                    {"pending_reviews", 5},
                    {"total_revenue_cents", 600}}));
  // Seeding is always refused with 500, so the statistics tab shows the hostile body in a toast.
  server.on("POST", "/api/v1/admin/seed", refusal(500, "seed.error"));
  server.on("GET", "/api/v1/admin/users",
            answer(json::array({{{"id", text("user.id")},
                                 {"username", text("user.username")},
                                 {"email", text("user.email")},
                                 {"role", text("user.role")},
                                 {"created_at", text("user.created_at")}}})));
  server.on("GET", "/api/v1/categories",
            answer(json::array({{{"id", "cat-1"},
                                 {"name", text("category.name")},
                                 {"slug", text("category.slug")},
                                 {"description", text("category.description")}}})));
  // Creating a category is always refused with 409 and a hostile body.
  server.on("POST", "/api/v1/admin/categories", refusal(409, "category.error"));
  server.on("GET", "/api/v1/admin/content",
            answer({{"hero_title", text("content.hero_title")},
                    {"hero_subtitle", text("content.hero_subtitle")},
                    {"featured_heading", text("content.featured_heading")}}));
  // Featured ids in order: a hostile id, the plain kListingId and a script address; the window
  // test expects each to become "/listings/" followed by the id.
  server.on("GET", "/api/v1/admin/featured", answer(json::array({text("featured.id"), kListingId, script_address("featured.link")})));
}

}  // namespace

// The sign-in answer gives token "tok-admin", user id kAdminId and role "admin", with hostile
// username and display name.
void script_marketplace(quilora::mock::ScriptableServer& server) {
  server.on("POST", "/api/v1/auth/login",
            answer({{"token", "tok-admin"},
                    {"user_id", kAdminId},
                    {"username", text("session.username")},
                    {"display_name", text("session.display_name")},
                    {"role", "admin"}}));
  script_catalogue(server);
  script_purchase(server);
  script_messages(server);
  script_admin(server);
}

}  // namespace e2e::hostile
