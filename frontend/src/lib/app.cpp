#include "frontend/src/lib/app.hpp"

#include "frontend/src/lib/app_frame.hpp"
#include "frontend/src/lib/dispatch/render_route.hpp"
#include "frontend/src/lib/window_links.hpp"

namespace quilora {

platform::reactive::Element App() {
  return app::AppFrame(
      app::AppConfig{.render_page = dispatch::render_route, .links = app::window_link_hooks()});
}

}  // namespace quilora
