#pragma once

#include "platform/reactive/element.hpp"

namespace quilora {

// The outermost component of the window: the update banner, then the application, side by side
// with nothing around or between them. No props, no state: it renders once.
platform::reactive::Element Root();

}  // namespace quilora
