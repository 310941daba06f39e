#pragma once
// Printing a Route back to its path text.

#include <string>

#include "frontend/src/lib/route/route.hpp"

namespace quilora {

// Never fails. Fields are percent-encoded ("/" "%" "+" "&" "=" ";" are written as they are), so
// an id holding "/" prints a path that parses to another route.
std::string route_path(const Route& route);

}  // namespace quilora
