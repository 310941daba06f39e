#pragma once
// The application below Root: the frame of every screen around the routed page area.

#include "platform/reactive/element.hpp"

namespace quilora {

// No props and no state of its own beyond the window's three contexts; renders once.
platform::reactive::Element App();

// Lets the window's own chrome (GTK's dark preference) follow the page's theme: a hook for the
// component above AppFrame. Does nothing without a window.
void provide_window_chrome();

}  // namespace quilora
