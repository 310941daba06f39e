/*
 * Shows the cart and wires up its buttons. The cart is a resource that also reads a counter, so
 * bumping the counter after a successful removal loads the cart again. A redirecting flag disables
 * the checkout button once navigation has started. Which view is drawn depends first on the
 * sign-in state, then on whether a non-empty cart was loaded.
 */
#include "frontend/src/pages/purchase/cart.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "frontend/src/api/account.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/lib/route/route.hpp"
#include "frontend/src/pages/purchase/cart_view.hpp"
#include "frontend/src/ui/error_toast.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/resource.hpp"
#include "platform/router/router.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;

namespace {

using Counter = Signal<std::uint64_t>;

// On failure the cart is not reloaded and the server's message goes to the toast. The counter only
// grows (0, then 1, then 2), and only the change matters.
Task<void> remove_line(std::string token, std::string listing_id, ui::ErrorSignal error,
                       Counter reload_count) {
  auto answer = co_await api::remove_cart_item(std::move(token), std::move(listing_id));
  if (answer) {
    reload_count.set(reload_count.peek() + 1);
  } else {
    error.set(answer.error().message);
  }
}

void declare_head() {
  head::title("Shopping Cart - Quilora");
  head::meta_name("description", "View your Quilora shopping cart and proceed to checkout.");
  head::meta_property("og:title", "Shopping Cart - Quilora");
  head::meta_property("og:type", "website");
  head::meta_name("twitter:card", "summary");
  head::canonical("/cart");
}

}  // namespace

Element CartPage() {
  const auto auth = auth::use_auth();
  const auto error = use_signal<std::optional<std::string>>(std::nullopt);
  const auto navigator = platform::router::use_route_navigator<Route>();
  const auto reload_count = use_signal<std::uint64_t>(0);
  const auto redirecting = use_signal(false);
  auto cart = use_resource([auth, reload_count] {
    (void)reload_count.get();
    return api::get_cart(auth::current_auth(auth));
  });
  if (cart.pending()) return nothing();

  auto remove = [auth, error, reload_count](const std::string& listing_id) {
    const auto who = auth::current_auth(auth);
    if (!who) return;
    spawn(remove_line(who->token, listing_id, error, reload_count));
  };
  auto proceed_to_checkout = [auth, error, redirecting, navigator] {
    // The sign-in check runs when the button is clicked, because the user may have signed out
    // since the render.
    if (!auth::current_auth(auth)) {
      error.set("Please sign in first");
      return;
    }
    redirecting.set(true);
    navigator.push(quilora::CheckoutPage{});
  };

  declare_head();
  Element content = nothing();
  const std::optional<std::optional<api::CartResponse>> loaded = cart.get();
  // When signed out, the sign-in card is shown even if a cart arrived. An unsettled, failed or
  // empty load shows the empty view.
  if (!auth::current_auth(auth)) {
    content = cart_view::sign_in_card();
  } else if (!loaded || !*loaded || (*loaded)->items.empty()) {
    content = cart_view::empty_cart();
  } else {
    content = cart_view::grid(**loaded, redirecting.get(),
                              {.remove = remove, .proceed_to_checkout = proceed_to_checkout});
  }
  return div({cls("cart-page")}, h1({cls("page-title")}, "Shopping Cart"), ui::error_toast(error),
             std::move(content));
}

}  // namespace quilora::pages
