#pragma once
// The marketplace's privacy policy ("/privacy"): thirteen numbered sections.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element PrivacyPage();

}  // namespace quilora::pages
