#include "frontend/src/lib/dispatch/render_route.hpp"

#include <type_traits>

#include "frontend/src/lib/route/route_path.hpp"
#include "frontend/src/pages/account/account_page.hpp"
#include "frontend/src/pages/account/my_listings_page.hpp"
#include "frontend/src/pages/account/orders_page.hpp"
#include "frontend/src/pages/home.hpp"
#include "frontend/src/pages/login.hpp"
#include "frontend/src/pages/messages/messages_page.hpp"
#include "frontend/src/pages/privacy.hpp"
#include "frontend/src/pages/register.hpp"
#include "frontend/src/pages/terms.hpp"

namespace quilora::dispatch {

using platform::reactive::component;
using platform::reactive::Element;

namespace {

// A route whose page is not built yet: the not-found card, with the route's own segments.
Element not_built(const Route& route) {
  std::vector<std::string> segments;
  const std::string path = route_path(route);
  std::size_t start = 1;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/?", start);
    if (end == std::string::npos) end = path.size();
    segments.push_back(path.substr(start, end - start));
    if (end == path.size() || path[end] == '?') break;
    start = end + 1;
  }
  return component(pages::NotFoundPage, pages::NotFoundProps{std::move(segments)});
}

}  // namespace

Element render_route(const Route& route) {
  return std::visit(
      [&](const auto& r) -> Element {
        using R = std::decay_t<decltype(r)>;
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
        } else if constexpr (std::is_same_v<R, MessagesPage>) {
          return component(pages::messages::MessagesPage);
        } else if constexpr (std::is_same_v<R, AccountPage>) {
          return component(pages::AccountPage);
        } else if constexpr (std::is_same_v<R, MyListingsPage>) {
          return component(pages::MyListingsPage);
        } else if constexpr (std::is_same_v<R, OrdersPage>) {
          return component(pages::OrdersPage);
        } else if constexpr (std::is_same_v<R, NotFoundPage>) {
          return component(pages::NotFoundPage, pages::NotFoundProps{r.seg});
        } else {
          // ProductPage, ShopPage, SearchPage, CategoryPage, CartPage, CheckoutPage,
          // DownloadsPage and AdminDashboard: listed in the README's "Pages not built yet".
          return not_built(route);
        }
      },
      route);
}

}  // namespace quilora::dispatch
