#pragma once
// The application below Root: the frame of every screen around the routed page area.

#include "platform/reactive/element.hpp"

namespace quilora {

// No props and no state of its own beyond the window's three contexts; renders once.
platform::reactive::Element App();

}  // namespace quilora
