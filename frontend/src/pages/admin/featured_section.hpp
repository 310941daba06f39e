#pragma once
// The lower half of the content tab: the featured listing ids with an add field and a "Remove"
// button per row. Each success raises `refresh`, which reloads both of the tab's loads.

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/ui/error_toast.hpp"
#include "platform/reactive/element.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::pages {

struct FeaturedState {
  auth::AuthSignal auth;
  platform::reactive::Signal<std::string> listing_id_input;
  platform::reactive::Signal<bool> adding;
  platform::reactive::Signal<std::uint64_t> refresh;
  ui::ErrorSignal error_message;
  bool operator==(const FeaturedState&) const = default;
};

// Built inside the content tab's render; its tasks belong to the tab.
platform::reactive::Element featured_section(const FeaturedState& state,
                                             const std::vector<std::string>& featured);

}  // namespace quilora::pages
