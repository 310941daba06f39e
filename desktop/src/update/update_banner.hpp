#pragma once
// The update banner above the application: shows a newer build, its installation, or why
// checking or installing failed; shows nothing while checking and when up to date.

#include <memory>

#include "desktop/src/update/update_services.hpp"
#include "platform/reactive/element.hpp"

namespace quilora::update {

// The component Root renders: the built-in release channel, started once at its first render.
platform::reactive::Element UpdateBanner();

// The same banner over other services (tests).
struct UpdateBannerProps {
  std::shared_ptr<const UpdateServices> services;
  bool operator==(const UpdateBannerProps&) const = default;
};
platform::reactive::Element UpdateBannerWith(const UpdateBannerProps& props);

}  // namespace quilora::update
