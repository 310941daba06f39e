#include "desktop/src/root.hpp"

#include "frontend/src/lib/app.hpp"
#if QUILORA_HAVE_UPDATE_BANNER
#include "desktop/src/update/update_banner.hpp"
#endif

namespace quilora {

using platform::reactive::component;

platform::reactive::Element Root() {
#if QUILORA_HAVE_UPDATE_BANNER
  return platform::reactive::fragment(component(update::UpdateBanner), component(App));
#else
  return component(App);
#endif
}

}  // namespace quilora
