/*
 * Maps each request under "/api/v1/" to one endpoint through a fixed route table, and checks the
 * request before that endpoint runs. dispatch walks kRoutes in order. match turns the path into
 * the route's ":name" values, and a method mismatch only records the method for a 405 Allow
 * header. The first route that fits both path and method is checked for a bearer token, a role and
 * a body before its handler gets a Call. The handlers and user_for_token share the MarketData
 * passed in, and nothing here keeps state between calls.
 */
#include "tools/mock_marketplace/demo/routes.hpp"

#include <array>
#include <optional>
#include <vector>

#include "tools/mock_marketplace/demo/credentials.hpp"
#include "tools/mock_marketplace/demo/endpoints.hpp"
#include "tools/mock_marketplace/demo/request_parsing.hpp"
#include "tools/mock_marketplace/demo/text_utils.hpp"

namespace quilora::mock::demo {

namespace {

// Public routes skip the token check. User needs any known token, and Admin also needs the
// caller's role to be "admin".
enum class Access { Public, User, Admin };
enum class Body {
  None,           // the body is ignored
  Object,         // a JSON object is required
  OptionalObject  // an empty body counts as {}; anything else must be a JSON object
};

struct Route {
  std::string_view method;
  std::string_view pattern;  // segments after "/api/v1/"; ":name" matches one non-empty segment
  Access access;
  Body body;
  Handler handler;
};

// Order matters only among routes with the same pattern and method, where the first one wins.
// Routes that share a pattern but differ in method, such as GET and POST "admin/featured",
// together make up the Allow list of a 405.
constexpr std::array kRoutes{
    Route{"GET", "listings", Access::Public, Body::None, list_listings},
    Route{"POST", "listings", Access::User, Body::Object, create_listing},
    Route{"GET", "listings/:id", Access::Public, Body::None, get_listing},
    Route{"GET", "search", Access::Public, Body::None, search_listings},
    Route{"GET", "search/similar/:id", Access::Public, Body::None, similar_listings},
    Route{"GET", "reviews/listing/:id", Access::Public, Body::None, listing_reviews},
    Route{"GET", "shops/:id", Access::Public, Body::None, get_shop},
    Route{"GET", "shops/:id/listings", Access::Public, Body::None, shop_listings},
    Route{"GET", "categories", Access::Public, Body::None, list_categories},
    Route{"POST", "auth/register", Access::Public, Body::Object, register_user},
    Route{"POST", "auth/login", Access::Public, Body::Object, login_user},
    Route{"GET", "cart", Access::User, Body::None, get_cart},
    Route{"POST", "cart/items", Access::User, Body::Object, add_to_cart},
    Route{"POST", "cart/items/:listing_id", Access::User, Body::OptionalObject, remove_cart_item},
    Route{"POST", "checkout", Access::User, Body::Object, place_order},
    Route{"GET", "orders", Access::User, Body::None, list_orders},
    Route{"GET", "messages/conversations", Access::User, Body::None, list_conversations},
    Route{"GET", "messages/conversations/:id", Access::User, Body::None, get_conversation},
    Route{"POST", "messages/send", Access::User, Body::Object, send_message},
    Route{"GET", "admin/dashboard", Access::Admin, Body::None, dashboard_stats},
    Route{"GET", "admin/users", Access::Admin, Body::None, list_users},
    Route{"POST", "admin/seed", Access::Admin, Body::OptionalObject, seed_data},
    Route{"POST", "admin/categories", Access::Admin, Body::Object, create_category},
    Route{"DELETE", "admin/categories/:id", Access::Admin, Body::None, delete_category},
    Route{"GET", "admin/featured", Access::Admin, Body::None, list_featured},
    Route{"POST", "admin/featured", Access::Admin, Body::Object, add_featured},
    Route{"DELETE", "admin/featured/:id", Access::Admin, Body::None, remove_featured},
    Route{"GET", "admin/content", Access::Admin, Body::None, get_site_content},
    Route{"PUT", "admin/content", Access::Admin, Body::Object, save_site_content},
};

// The ":param" values when `segments` fit `pattern`.
std::optional<std::vector<std::string>> match(std::string_view pattern,
                                              const std::vector<std::string>& segments) {
  // Walks the pattern one slash-separated part at a time and consumes one segment per part. For
  // example, "shops/:id/listings" against ["shops", "42", "listings"] gives ["42"]. Against
  // ["shops", "42"] it runs out of segments and fails.
  std::vector<std::string> params;
  std::size_t index = 0;
  while (true) {
    const std::size_t slash = pattern.find('/');
    const std::string_view part = pattern.substr(0, slash);
    if (index >= segments.size()) return std::nullopt;
    const std::string& segment = segments[index++];
    if (!part.empty() && part.front() == ':') {
      if (segment.empty()) return std::nullopt;
      params.push_back(segment);
    } else if (part != segment) {
      return std::nullopt;
    }
    if (slash == std::string_view::npos) break;
    pattern.remove_prefix(slash + 1);
  }
  // Leftover segments mean the path is longer than the pattern, so "shops/42/listings" does not
  // match "shops/:id".
  if (index != segments.size()) return std::nullopt;
  return params;
}

Reply unauthorized(std::string message) {
  Reply reply = fail(401, std::move(message));
  // The 401 answer names the scheme the client must use.
  reply.headers.emplace_back("WWW-Authenticate", "Bearer");
  return reply;
}

// "Bearer <token>", the scheme in any letter case.
std::optional<std::string_view> bearer_token(std::string_view header) {
  constexpr std::string_view kScheme = "bearer ";
  // A header of exactly "Bearer " or shorter has no room for a token. Only the scheme is
  // lower-cased for the comparison, so the token keeps its case.
  if (header.size() <= kScheme.size() || to_lower_ascii(header.substr(0, kScheme.size())) != kScheme) {
    return std::nullopt;
  }
  // For example, "bearer  abc " gives "abc".
  std::string_view token = trim(header.substr(kScheme.size()));
  if (token.empty()) return std::nullopt;
  return token;
}

// Returns an error reply when the body breaks the rule, and nothing when the handler may run.
// `out` is assigned only when a body is actually parsed. Parsing with exceptions off turns invalid
// JSON into a discarded value, which is checked next.
std::optional<Reply> read_body(Body rule, std::string_view text, nlohmann::json& out) {
  if (rule == Body::None) return std::nullopt;
  if (rule == Body::OptionalObject && trim(text).empty()) return std::nullopt;
  out = nlohmann::json::parse(text, nullptr, false);
  if (out.is_discarded()) return fail(400, "the request body is not valid JSON");
  if (!out.is_object()) return fail(400, "the request body must be a JSON object");
  return std::nullopt;
}

}  // namespace

Reply dispatch(MarketData& data, const Request& request) {
  const auto target = parse_api_target(request.target);
  if (!target) return fail(404, "not found");
  // HEAD is matched as GET, so every GET route also answers HEAD.
  const std::string_view method = request.method == "HEAD" ? "GET" : request.method;

  std::string allowed;
  for (const Route& route : kRoutes) {
    auto params = match(route.pattern, target->segments);
    if (!params) continue;
    // Each distinct method whose pattern fits is added once. A PUT to "admin/featured" ends with
    // Allow "GET, POST".
    if (route.method != method) {
      if (allowed.find(route.method) == std::string::npos) {
        allowed += (allowed.empty() ? "" : ", ") + std::string(route.method);
      }
      continue;
    }

    Call call;
    call.params = std::move(*params);
    call.query = target->query;
    // Authentication is checked before the body, so an unauthenticated request gets a 401 even
    // when its body is malformed.
    if (route.access != Access::Public) {
      if (request.authorization.empty()) return unauthorized("authentication required");
      const auto token = bearer_token(request.authorization);
      // A malformed header and an unknown token both leave caller null and end in the same 401.
      call.caller = token ? user_for_token(data, *token) : nullptr;
      if (call.caller == nullptr) return unauthorized("invalid or expired token");
      if (route.access == Access::Admin && call.caller->role != "admin") {
        return fail(403, "admin role required");
      }
    }
    if (auto error = read_body(route.body, request.body, call.body)) return *error;
    return route.handler(data, call);
  }
  // A 404 means no pattern fits, and a 405 means a pattern fits but not with this method.
  if (allowed.empty()) return fail(404, "not found");
  Reply reply = fail(405, "method not allowed");
  reply.headers.emplace_back("Allow", allowed);
  return reply;
}

}  // namespace quilora::mock::demo
