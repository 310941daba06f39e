#pragma once
// The content tab: the home page's three texts in a form (loaded for an admin, saved for anyone
// signed in) above the featured-listings section. It suspends twice at its first showing: on
// the featured list, then on the texts, whose request starts only once the list has arrived.

#include "frontend/src/ui/error_toast.hpp"
#include "platform/reactive/element.hpp"

namespace quilora::pages {

struct ContentTabProps {
  ui::ErrorSignal error_message;  // the page's; only written here
  bool operator==(const ContentTabProps&) const = default;
};

platform::reactive::Element ContentTab(const ContentTabProps& props);

}  // namespace quilora::pages
