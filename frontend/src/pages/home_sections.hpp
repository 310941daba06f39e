#pragma once
// The fixed sections of the home page. None loads anything: the texts are built in, whatever
// the administration has saved on the server.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element HeroSection();
platform::reactive::Element CategoryGrid();
platform::reactive::Element WhyQuilora();
platform::reactive::Element DesktopCta();

}  // namespace quilora::pages
