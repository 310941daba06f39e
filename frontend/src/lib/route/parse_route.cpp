/*
 * Parses a window path into a Route. It drops the fragment, splits off the query, removes one
 * trailing slash, and cuts the rest into percent-decoded segments that are matched by count. One
 * segment picks a fixed page, or search, which alone keeps the query. Two segments pick an id page
 * or an account subpage. Anything else becomes a NotFoundPage holding the segments.
 */
#include "frontend/src/lib/route/parse_route.hpp"

#include <vector>

#include "frontend/src/lib/route/percent_coding.hpp"

namespace quilora {
namespace {

// Requires path_part to start with "/"; "/a//b" gives a, an empty segment, and b.
std::vector<std::string> decoded_segments(std::string_view path_part) {
  std::vector<std::string> segments;
  // Skip the empty piece before the leading "/"; split after that, keeping empty pieces.
  std::size_t start = 1;
  while (true) {
    const std::size_t slash = path_part.find('/', start);
    const std::string_view piece = path_part.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    segments.push_back(percent_decode_utf8(piece));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return segments;
}

Route match_one(const std::string& s) {
  if (s == "cart") return CartPage{};
  if (s == "checkout") return CheckoutPage{};
  if (s == "downloads") return DownloadsPage{};
  if (s == "login") return LoginPage{};
  if (s == "register") return RegisterPage{};
  if (s == "account") return AccountPage{};
  if (s == "admin") return AdminDashboard{};
  if (s == "terms") return TermsPage{};
  if (s == "privacy") return PrivacyPage{};
  return NotFoundPage{{s}};
}

// Takes the segments by rvalue so the id or the unmatched list moves into the Route;
// "/account/settings" gives NotFoundPage{account, settings}.
Route match_two(std::vector<std::string>&& segs) {
  const std::string& first = segs[0];
  if (first == "listings") return ProductPage{std::move(segs[1])};
  if (first == "shops") return ShopPage{std::move(segs[1])};
  if (first == "categories") return CategoryPage{std::move(segs[1])};
  if (first == "account") {
    const std::string& second = segs[1];
    if (second == "listings") return MyListingsPage{};
    if (second == "orders") return OrdersPage{};
    if (second == "messages") return MessagesPage{};
  }
  return NotFoundPage{std::move(segs)};
}

}  // namespace

std::string RouteParseFailure::text() const { return "Route did not match:\nAttempted Matches:\n"; }

platform::Expected<Route, RouteParseFailure> parse_route(std::string_view path) {
  if (path.empty() || path.front() != '/') return platform::unexpected(RouteParseFailure{});

  std::string_view rest = path.substr(0, path.find('#'));
  std::string_view query;
  if (const std::size_t q = rest.find('?'); q != std::string_view::npos) {
    query = rest.substr(q + 1);
    rest = rest.substr(0, q);
  }
  // Only one slash is removed: "/listings//" becomes "/listings/", which gives segments listings
  // and empty, so a ProductPage with an empty id.
  if (rest.ends_with('/')) rest.remove_suffix(1);
  if (rest.empty()) return Route{Home{}};

  // Matching sees decoded text, so "/c%61rt" parses as CartPage.
  std::vector<std::string> segs = decoded_segments(rest);
  if (segs.size() == 1) {
    if (segs[0] == "search") return Route{SearchPage{std::string(query)}};
    return match_one(segs[0]);
  }
  if (segs.size() == 2) return match_two(std::move(segs));
  return Route{NotFoundPage{std::move(segs)}};
}

}  // namespace quilora
