#pragma once
// The account page ("/account"): its head, the title, the account navigation (with "Profile"
// marked as the current page) and the profile card. It reads no state and sends nothing, so it
// is the same for a signed-in and a signed-out user.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element AccountPage();

}  // namespace quilora::pages
