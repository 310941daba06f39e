#pragma once
// The site footer: four link columns in the current language and the copyright line.

#include "platform/reactive/element.hpp"

namespace quilora::app {

platform::reactive::Element Footer();

}  // namespace quilora::app
