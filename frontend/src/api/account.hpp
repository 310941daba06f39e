/*
 * Declares the account-side operations, whose definitions fill JSON bodies field by field and
 * leave transport to the rest client. Reads return an optional that folds a failed request into no
 * value as well. Writes return ApiResult, keeping the server's error text for display.
 */
#pragma once
// Sign-in, cart, checkout, messages and the seller's new listing. Reads that need a
// signed-in user take the sign-in state and yield no value (sending nothing) when signed
// out; writes take the token and always send it (the two sign-in calls send none).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/src/api/api_error.hpp"
#include "frontend/src/api/records/records.hpp"
#include "frontend/src/api/rest_client.hpp"
#include "platform/async/task.hpp"

namespace quilora::api {

using platform::async::Task;

// place_order sends each field as a string under its own key of the nested shipping_address
// object; empty fields are sent as empty strings, not left out.
struct ShippingAddress {
  std::string full_name;
  std::string street;
  std::string city;
  std::string state;
  std::string zip;
  std::string country;
};

// On success, to_auth_state turns the AuthResponse into the AuthState the client keeps.
Task<ApiResult<AuthResponse>> login_user(std::string email, std::string password);
Task<ApiResult<AuthResponse>> register_user(std::string username, std::string email,
                                            std::string password, std::string display_name);

Task<std::optional<CartResponse>> get_cart(std::optional<AuthState> auth);
Task<ApiResult<JsonValue>> add_to_cart(std::string token, std::string listing_id,
                                       std::int32_t quantity);
// listing_id must pass path_segment, or the call fails before any request.
Task<ApiResult<JsonValue>> remove_cart_item(std::string token, std::string listing_id);
Task<ApiResult<JsonValue>> place_order(std::string token, std::string payment_method,
                                       ShippingAddress address);

Task<std::optional<std::vector<Conversation>>> get_conversations(std::optional<AuthState> auth);
Task<std::optional<ConversationDetail>> get_conversation(std::optional<AuthState> auth,
                                                         std::string conversation_id);
// Each absent optional goes out as JSON null rather than being left out, and body fills the
// message's "body" key.
Task<ApiResult<JsonValue>> send_message(std::string token,
                                        std::optional<std::string> conversation_id,
                                        std::optional<std::string> receiver_id,
                                        std::optional<std::string> listing_id,
                                        std::optional<std::string> subject, std::string body);

// An absent category_id becomes null; price is a signed 64-bit count of cents.
Task<ApiResult<JsonValue>> create_listing(std::string token, std::string title,
                                          std::string description, std::int64_t price_cents,
                                          std::string currency, std::int32_t quantity,
                                          std::optional<std::string> category_id,
                                          bool is_made_to_order,
                                          std::int32_t production_time_hours);

}  // namespace quilora::api
