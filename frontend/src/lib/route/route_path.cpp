/*
 * Prints each Route alternative as a path through one visitor. Fixed pages are literal texts, and
 * id pages append their field as one Path-encoded segment. Search appends its query Query-encoded,
 * and NotFoundPage rejoins its segments.
 */
#include "frontend/src/lib/route/route_path.hpp"

#include "frontend/src/lib/route/percent_coding.hpp"

namespace quilora {
namespace {

// Merges the lambdas' call operators into one callable so std::visit picks the overload by
// alternative type.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang before 17, used by the fuzz build).
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;

std::string with_segment(std::string prefix, const std::string& segment) {
  return prefix + percent_encode(segment, EncodeSet::Path);
}

}  // namespace

// The explicit std::string return types matter, because a lambda returning a bare literal would
// deduce const char*, and std::visit needs every overload to return the same type.
std::string route_path(const Route& route) {
  return std::visit(
      Overloaded{
          [](const Home&) -> std::string { return "/"; },
          [](const ProductPage& r) { return with_segment("/listings/", r.id); },
          [](const ShopPage& r) { return with_segment("/shops/", r.id); },
          [](const SearchPage& r) {
            // "%" is never encoded, so a query kept as parsed prints back unchanged:
            // "q=red%20wool" stays "q=red%20wool".
            return "/search?" + percent_encode(r.query, EncodeSet::Query);
          },
          [](const CategoryPage& r) { return with_segment("/categories/", r.path); },
          [](const CartPage&) -> std::string { return "/cart"; },
          [](const CheckoutPage&) -> std::string { return "/checkout"; },
          [](const DownloadsPage&) -> std::string { return "/downloads"; },
          [](const LoginPage&) -> std::string { return "/login"; },
          [](const RegisterPage&) -> std::string { return "/register"; },
          [](const AccountPage&) -> std::string { return "/account"; },
          [](const MyListingsPage&) -> std::string { return "/account/listings"; },
          [](const OrdersPage&) -> std::string { return "/account/orders"; },
          [](const MessagesPage&) -> std::string { return "/account/messages"; },
          [](const AdminDashboard&) -> std::string { return "/admin"; },
          [](const TermsPage&) -> std::string { return "/terms"; },
          [](const PrivacyPage&) -> std::string { return "/privacy"; },
          [](const NotFoundPage& r) {
            // Each segment gets its own "/", so {a, "", b} prints "/a//b" and an empty list prints
            // "".
            std::string out;
            for (const std::string& s : r.seg) out += with_segment("/", s);
            return out;
          },
      },
      route);
}

}  // namespace quilora
