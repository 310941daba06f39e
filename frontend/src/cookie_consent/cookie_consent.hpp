#pragma once
// The cookie notice at the bottom of the window. Either button hides it for the life of the
// window; nothing is recorded, so it shows again at the next start.

#include "platform/reactive/element.hpp"

namespace quilora::cookie_consent {

platform::reactive::Element CookieConsent();

}  // namespace quilora::cookie_consent
