#pragma once
// The bar at the top of the window: logo, search field, theme toggle, cart, the account or
// sign-in links, and the language switcher. Its texts follow the current language.

#include "platform/reactive/element.hpp"

namespace quilora::app {

platform::reactive::Element NavBar();

}  // namespace quilora::app
