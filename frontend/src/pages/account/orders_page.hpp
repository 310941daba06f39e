#pragma once
// The orders page ("/account/orders"): its head, the title and an empty state. The client has
// no order request, so the page sends nothing and is the same for every user.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element OrdersPage();

}  // namespace quilora::pages
