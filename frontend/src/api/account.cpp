/*
 * Builds the JSON bodies and paths for the user-facing calls and hands them to the rest client's
 * api_get and api_post. Reads first ask signed_in_token for a token and return no value, without a
 * request, when there is none. ok_or_none also turns their request failures into no value. Writes
 * return the full ApiResult so callers can show the error text, and any id placed in a path goes
 * through path_segment first.
 */
#include "frontend/src/api/account.hpp"

#include "frontend/src/api/token_rules.hpp"
#include "frontend/src/api/url_parts.hpp"

namespace quilora::api {
namespace {

// An absent value becomes JSON null, so the key is always present in the body; an empty string
// stays an empty string.
JsonValue text_or_null(const std::optional<std::string>& v) {
  return v ? JsonValue(*v) : JsonValue(nullptr);
}

}  // namespace

Task<ApiResult<AuthResponse>> login_user(std::string email, std::string password) {
  JsonValue body = JsonValue::object();
  body["email"] = std::move(email);
  body["password"] = std::move(password);
  // The explicit std::nullopt sends no token, because the caller has none before signing in.
  return api_post<AuthResponse>("/api/v1/auth/login", std::move(body), std::nullopt);
}

Task<ApiResult<AuthResponse>> register_user(std::string username, std::string email,
                                            std::string password, std::string display_name) {
  JsonValue body = JsonValue::object();
  body["username"] = std::move(username);
  body["email"] = std::move(email);
  body["password"] = std::move(password);
  body["display_name"] = std::move(display_name);
  return api_post<AuthResponse>("/api/v1/auth/register", std::move(body), std::nullopt);
}

Task<std::optional<CartResponse>> get_cart(std::optional<AuthState> auth) {
  auto token = signed_in_token(auth);
  // A coroutine, so the early exit is co_return of no value rather than a plain return.
  if (!token) co_return std::nullopt;
  // Signed out and a failed request both end here as no value, so the caller cannot tell them
  // apart.
  co_return ok_or_none(co_await api_get<CartResponse>("/api/v1/cart", std::move(token)));
}

Task<ApiResult<JsonValue>> add_to_cart(std::string token, std::string listing_id,
                                       std::int32_t quantity) {
  JsonValue body = JsonValue::object();
  body["listing_id"] = std::move(listing_id);
  // quantity goes out as a JSON number as given; zero or a negative value is not checked here.
  body["quantity"] = quantity;
  return api_post("/api/v1/cart/items", std::move(body), std::move(token));
}

Task<ApiResult<JsonValue>> remove_cart_item(std::string token, std::string listing_id) {
  auto segment = path_segment(listing_id);
  // An id that path_segment rejects becomes this call's error and no request goes out.
  if (!segment) co_return platform::unexpected(std::move(segment).error());
  // Removal posts an empty JSON object to the item's own path; the id travels only in the path.
  co_return co_await api_post("/api/v1/cart/items/" + *segment, JsonValue::object(), std::move(token));
}

Task<ApiResult<JsonValue>> place_order(std::string token, std::string payment_method,
                                       ShippingAddress address) {
  JsonValue shipping = JsonValue::object();
  shipping["full_name"] = std::move(address.full_name);
  shipping["street"] = std::move(address.street);
  shipping["city"] = std::move(address.city);
  shipping["state"] = std::move(address.state);
  shipping["zip"] = std::move(address.zip);
  shipping["country"] = std::move(address.country);
  JsonValue body = JsonValue::object();
  body["payment_method"] = std::move(payment_method);
  // The address is nested as an object, e.g. {"payment_method": ..., "shipping_address":
  // {"full_name": ..., ..., "country": ...}}.
  body["shipping_address"] = std::move(shipping);
  return api_post("/api/v1/checkout", std::move(body), std::move(token));
}

Task<std::optional<std::vector<Conversation>>> get_conversations(std::optional<AuthState> auth) {
  auto token = signed_in_token(auth);
  if (!token) co_return std::nullopt;
  // A failed request yields no value, the same as being signed out.
  co_return ok_or_none(
      co_await api_get<std::vector<Conversation>>("/api/v1/messages/conversations", std::move(token)));
}

Task<std::optional<ConversationDetail>> get_conversation(std::optional<AuthState> auth,
                                                         std::string conversation_id) {
  auto token = signed_in_token(auth);
  if (!token) co_return std::nullopt;
  auto segment = path_segment(conversation_id);
  // Unlike remove_cart_item, a rejected id here is dropped to no value instead of being returned
  // as an error.
  if (!segment) co_return std::nullopt;
  co_return ok_or_none(co_await api_get<ConversationDetail>(
      "/api/v1/messages/conversations/" + *segment, std::move(token)));
}

Task<ApiResult<JsonValue>> send_message(std::string token,
                                        std::optional<std::string> conversation_id,
                                        std::optional<std::string> receiver_id,
                                        std::optional<std::string> listing_id,
                                        std::optional<std::string> subject, std::string body_text) {
  JsonValue body = JsonValue::object();
  // All four optional keys are always sent, as null when absent, so a new conversation carries
  // "conversation_id": null.
  body["conversation_id"] = text_or_null(conversation_id);
  body["receiver_id"] = text_or_null(receiver_id);
  body["listing_id"] = text_or_null(listing_id);
  body["subject"] = text_or_null(subject);
  body["body"] = std::move(body_text);
  return api_post("/api/v1/messages/send", std::move(body), std::move(token));
}

Task<ApiResult<JsonValue>> create_listing(std::string token, std::string title,
                                          std::string description, std::int64_t price_cents,
                                          std::string currency, std::int32_t quantity,
                                          std::optional<std::string> category_id,
                                          bool is_made_to_order,
                                          std::int32_t production_time_hours) {
  JsonValue body = JsonValue::object();
  body["title"] = std::move(title);
  body["description"] = std::move(description);
  body["price_cents"] = price_cents;
  body["currency"] = std::move(currency);
  body["quantity"] = quantity;
  body["category_id"] = text_or_null(category_id);
  body["is_made_to_order"] = is_made_to_order;
  // production_time_hours is sent even when is_made_to_order is false.
  body["production_time_hours"] = production_time_hours;
  return api_post("/api/v1/listings", std::move(body), std::move(token));
}

}  // namespace quilora::api
