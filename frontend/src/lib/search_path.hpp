#pragma once
// The in-window path that the navigation bar's search form opens.

#include <string>
#include <string_view>

namespace quilora::app {

// application/x-www-form-urlencoded: a space becomes "+", ASCII letters, digits and "*-._" stay,
// every other byte of the UTF-8 text becomes "%" and two upper-case hex digits.
std::string form_encode(std::string_view text);

// "/search?q=" followed by the form-encoded text.
std::string search_path(std::string_view text);

}  // namespace quilora::app
