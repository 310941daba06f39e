#pragma once
// The row of six language buttons in the navigation bar.

#include "platform/reactive/element.hpp"

namespace quilora::app {

platform::reactive::Element LocaleSwitcher();

}  // namespace quilora::app
