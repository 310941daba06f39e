// The program as shipped (the update banner above the frame with the real page dispatch and link
// rule, through the same launch) plus the test hook, whose "navigate" request moves the window
// to any in-window path, as a link to it would: for pages that no link of the window reaches.

#include <optional>

#include "desktop/src/update/update_banner.hpp"
#include "frontend/src/lib/app.hpp"
#include "frontend/src/lib/app_frame.hpp"
#include "frontend/src/lib/dispatch/render_route.hpp"
#include "frontend/src/lib/window_links.hpp"
#include "platform/router/router.hpp"
#include "tests/e2e/hook/test_hook.hpp"
#include "tests/e2e/hosts/run_host.hpp"

namespace {

std::optional<platform::router::Navigator>& navigator() {
  static std::optional<platform::router::Navigator> held;
  return held;
}

platform::reactive::Element PathRoot() {
  using platform::reactive::component;
  quilora::provide_window_chrome();
  quilora::app::AppConfig config{
      .render_page =
          [](const quilora::Route& route) {
            // Called while the routed area renders, so the router's context is at hand.
            navigator() = platform::router::use_navigator();
            return quilora::dispatch::render_route(route);
          },
      .links = quilora::app::window_link_hooks(),
  };
  return platform::reactive::fragment(component(quilora::update::UpdateBanner),
                                      component(quilora::app::AppFrame, std::move(config)));
}

}  // namespace

int main() {
  e2e::set_navigate_handler([](const std::string& path) {
    if (navigator()) navigator()->push(path);
  });
  e2e::run_host(platform::reactive::component(PathRoot));
}
