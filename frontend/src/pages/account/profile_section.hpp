#pragma once
// The account page's profile card: a display name, an e-mail address and a bio, with a
// "Save Changes" button. The fields are filled from nothing and the button saves nothing:
// the marketplace offers no profile request yet.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element ProfileSection();

}  // namespace quilora::pages
