/*
 * Renders the orders page as fixed content. It sets the head tags for "/account/orders", then a
 * title and a constant empty-state message. It uses no hooks, no state and no requests.
 */
#include "frontend/src/pages/account/orders_page.hpp"

#include "frontend/src/ui/empty_message.hpp"
#include "platform/head/head.hpp"

namespace quilora::pages {

using namespace platform::reactive;
namespace head = platform::head;

Element OrdersPage() {
  head::title("My Orders - Quilora");
  head::meta_name("description", "View your Quilora order history and tracking.");
  head::meta_name("robots", "noindex, follow");
  head::canonical("/account/orders");

  return div({cls("account-page")}, h1({cls("page-title")}, "My Orders"),
             ui::empty_message({.icon = "\U0001F6CD",
                                .title = "No orders yet",
                                .description = "Your purchases and sales will appear here."}));
}

}  // namespace quilora::pages
