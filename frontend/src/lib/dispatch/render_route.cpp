/*
 * Turns a parsed Route, a std::variant of page types, into the element for its page. One generic
 * visitor tests the active alternative with if constexpr, so each branch is compiled only for its
 * own type and can read that type's fields. Routes with parameters pass them as props, and pages
 * without parameters get none.
 */
#include "frontend/src/lib/dispatch/render_route.hpp"

#include <type_traits>

#include "frontend/src/pages/account/account_page.hpp"
#include "frontend/src/pages/account/my_listings_page.hpp"
#include "frontend/src/pages/account/orders_page.hpp"
#include "frontend/src/pages/admin/admin_dashboard.hpp"
#include "frontend/src/pages/catalogue/category_page.hpp"
#include "frontend/src/pages/catalogue/product_page.hpp"
#include "frontend/src/pages/catalogue/search_page.hpp"
#include "frontend/src/pages/home.hpp"
#include "frontend/src/pages/login.hpp"
#include "frontend/src/pages/messages/messages_page.hpp"
#include "frontend/src/pages/privacy.hpp"
#include "frontend/src/pages/purchase/cart.hpp"
#include "frontend/src/pages/purchase/checkout.hpp"
#include "frontend/src/pages/purchase/downloads.hpp"
#include "frontend/src/pages/purchase/shop.hpp"
#include "frontend/src/pages/register.hpp"
#include "frontend/src/pages/terms.hpp"

namespace quilora::dispatch {

using platform::reactive::component;
using platform::reactive::Element;

// std::visit calls the lambda with the active alternative, and the explicit Element return type
// makes every branch agree.
Element render_route(const Route& route) {
  return std::visit(
      [&](const auto& r) -> Element {
        using R = std::decay_t<decltype(r)>;
        // Each route type matches exactly one branch, so the order of the branches does not change
        // the result.
        if constexpr (std::is_same_v<R, Home>) {
          return component(pages::HomePage);
        } else if constexpr (std::is_same_v<R, LoginPage>) {
          return component(pages::LoginPage);
        } else if constexpr (std::is_same_v<R, RegisterPage>) {
          return component(pages::RegisterPage);
        } else if constexpr (std::is_same_v<R, TermsPage>) {
          return component(pages::TermsPage);
        } else if constexpr (std::is_same_v<R, PrivacyPage>) {
          return component(pages::PrivacyPage);
        } else if constexpr (std::is_same_v<R, AdminDashboard>) {
          return component(pages::AdminDashboard);
        } else if constexpr (std::is_same_v<R, ProductPage>) {
          // Keyed by id: another listing is a new showing of the page.
          return component(pages::catalogue::ProductPage, pages::catalogue::ProductProps{r.id})
              .with_key(r.id);
        } else if constexpr (std::is_same_v<R, SearchPage>) {
          // Unlike ProductPage and CategoryPage, this element has no key, so a change of query
          // alone is not marked as a new showing.
          return component(pages::catalogue::SearchPage, pages::catalogue::SearchProps{r.query});
        } else if constexpr (std::is_same_v<R, CategoryPage>) {
          // Keyed by path: another category is a new showing of the page.
          return component(pages::catalogue::CategoryPage, pages::catalogue::CategoryProps{r.path})
              .with_key(r.path);
        } else if constexpr (std::is_same_v<R, ShopPage>) {
          // Also unkeyed: moving from one shop to another changes only the ShopProps id.
          return component(pages::ShopPage, pages::ShopProps{r.id});
        } else if constexpr (std::is_same_v<R, CartPage>) {
          return component(pages::CartPage);
        } else if constexpr (std::is_same_v<R, CheckoutPage>) {
          return component(pages::CheckoutPage);
        } else if constexpr (std::is_same_v<R, DownloadsPage>) {
          return component(pages::DownloadsPage);
        } else if constexpr (std::is_same_v<R, MessagesPage>) {
          return component(pages::messages::MessagesPage);
        } else if constexpr (std::is_same_v<R, AccountPage>) {
          return component(pages::AccountPage);
        } else if constexpr (std::is_same_v<R, MyListingsPage>) {
          return component(pages::MyListingsPage);
        } else if constexpr (std::is_same_v<R, OrdersPage>) {
          return component(pages::OrdersPage);
        } else {
          // Any alternative not matched above must be NotFoundPage. A new Route alternative
          // without its own branch therefore fails to compile here instead of falling through to
          // the wrong page.
          static_assert(std::is_same_v<R, NotFoundPage>, "every route needs its page");
          return component(pages::NotFoundPage, pages::NotFoundProps{r.seg});
        }
      },
      route);
}

}  // namespace quilora::dispatch
