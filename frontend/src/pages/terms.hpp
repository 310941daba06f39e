#pragma once
// The marketplace's terms of service ("/terms"): eleven numbered sections.

#include "platform/reactive/element.hpp"

namespace quilora::pages {

platform::reactive::Element TermsPage();

}  // namespace quilora::pages
