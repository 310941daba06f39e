#pragma once
// The in-window routes. The alternatives' order is the order in which parsing tries them.

#include <string>
#include <variant>
#include <vector>

namespace quilora {

struct Home {
  bool operator==(const Home&) const = default;
};
struct ProductPage {
  std::string id;
  bool operator==(const ProductPage&) const = default;
};
struct ShopPage {
  std::string id;
  bool operator==(const ShopPage&) const = default;
};
// `query` is the query text exactly as it stands in the path (not percent-decoded): the search
// page decodes it itself, once.
struct SearchPage {
  std::string query;
  bool operator==(const SearchPage&) const = default;
};
struct CategoryPage {
  std::string path;
  bool operator==(const CategoryPage&) const = default;
};
struct CartPage {
  bool operator==(const CartPage&) const = default;
};
struct CheckoutPage {
  bool operator==(const CheckoutPage&) const = default;
};
struct DownloadsPage {
  bool operator==(const DownloadsPage&) const = default;
};
struct LoginPage {
  bool operator==(const LoginPage&) const = default;
};
struct RegisterPage {
  bool operator==(const RegisterPage&) const = default;
};
struct AccountPage {
  bool operator==(const AccountPage&) const = default;
};
struct MyListingsPage {
  bool operator==(const MyListingsPage&) const = default;
};
struct OrdersPage {
  bool operator==(const OrdersPage&) const = default;
};
struct MessagesPage {
  bool operator==(const MessagesPage&) const = default;
};
struct AdminDashboard {
  bool operator==(const AdminDashboard&) const = default;
};
struct TermsPage {
  bool operator==(const TermsPage&) const = default;
};
struct PrivacyPage {
  bool operator==(const PrivacyPage&) const = default;
};
// Any path no other route takes; every decoded segment, empty ones included.
struct NotFoundPage {
  std::vector<std::string> seg;
  bool operator==(const NotFoundPage&) const = default;
};

using Route = std::variant<Home, ProductPage, ShopPage, SearchPage, CategoryPage, CartPage,
                           CheckoutPage, DownloadsPage, LoginPage, RegisterPage, AccountPage,
                           MyListingsPage, OrdersPage, MessagesPage, AdminDashboard, TermsPage,
                           PrivacyPage, NotFoundPage>;

}  // namespace quilora
