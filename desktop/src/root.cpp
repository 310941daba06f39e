/*
 * Composes the window's outermost element: the update banner followed by the application.
 */
#include "desktop/src/root.hpp"

#include "desktop/src/update/update_banner.hpp"
#include "frontend/src/lib/app.hpp"

namespace quilora {

using platform::reactive::component;

platform::reactive::Element Root() {
  return platform::reactive::fragment(component(update::UpdateBanner), component(App));
}

}  // namespace quilora
