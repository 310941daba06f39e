#pragma once
// Guards the routed page area: a render that fails inside it replaces the page with an error
// card (no detail of the error) until "Try Again" is followed, which shows "/" again. The frame
// around it (navigation bar, footer, cookie banner) is untouched.

#include "platform/reactive/element.hpp"

namespace quilora::error_boundary {

platform::reactive::Element AppErrorBoundary(platform::reactive::Element children);

}  // namespace quilora::error_boundary
