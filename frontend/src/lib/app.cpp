#include "frontend/src/lib/app.hpp"

#include "frontend/src/lib/app_frame.hpp"
#include "frontend/src/lib/window_links.hpp"
#if QUILORA_HAVE_DISPATCH
#include "frontend/src/lib/dispatch/render_route.hpp"
#endif

namespace quilora {

namespace {

platform::reactive::Element page_of(const Route& route) {
#if QUILORA_HAVE_DISPATCH
  return dispatch::render_route(route);
#else
  // The page dispatch has not joined the build yet: the routed area stays empty.
  (void)route;
  return platform::reactive::nothing();
#endif
}

}  // namespace

platform::reactive::Element App() {
  return app::AppFrame(app::AppConfig{.render_page = page_of, .links = app::window_link_hooks()});
}

}  // namespace quilora
