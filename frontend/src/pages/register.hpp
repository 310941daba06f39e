#pragma once
// The registration page ("/register"): username, display name, e-mail and password, sent as
// typed (the server judges them). Success signs the new user in and goes home; a failure shows
// the error's text in the form's alert.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element RegisterPage();

}  // namespace quilora::pages
