#pragma once
// The sign-in page ("/login"): e-mail and password. Success signs the user in and goes home;
// a failure shows the error's text in the form's alert. It does not look at the current
// sign-in state: a signed-in user sees the same form.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element LoginPage();

}  // namespace quilora::pages
