/*
 * Builds the window's App: it lets the theme code steer the window's dark chrome through a
 * context, then renders AppFrame with the real route renderer and the window's link hooks.
 */
#include "frontend/src/lib/app.hpp"

#include "frontend/src/lib/app_frame.hpp"
#include "frontend/src/lib/dispatch/render_route.hpp"
#include "frontend/src/lib/window_links.hpp"
#include "frontend/src/theme/theme_context.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/shell/window.hpp"

namespace quilora {

void provide_window_chrome() {
  // Without a window handle no WindowChrome is provided, and AppFrame's effect then receives an
  // empty optional.
  auto window = platform::reactive::try_use_context<platform::shell::WindowHandle>();
  if (!window) return;
  platform::reactive::provide_context(theme::WindowChrome{[window = *window](theme::Theme theme) {
    window.set_dark_chrome(theme == theme::Theme::Dark);
  }});
}

platform::reactive::Element App() {
  provide_window_chrome();
  return app::AppFrame(
      app::AppConfig{.render_page = dispatch::render_route, .links = app::window_link_hooks()});
}

}  // namespace quilora
