/*
 * Assembles the frame that every screen shares: it provides the app-wide contexts, installs the
 * theme effect and builds a router whose routed area renders pages through the caller's
 * render_page. Routes travel as text through parse_route_text and route_path. Each parsed Route
 * reaches render_page wrapped in a RoutedPage component, which also lends the router's navigator
 * to the in-window navigation handle.
 */
#include "frontend/src/lib/app_frame.hpp"

#include <string>

#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/cookie_consent/cookie_consent.hpp"
#include "frontend/src/error_boundary/app_error_boundary.hpp"
#include "frontend/src/lib/footer.hpp"
#include "frontend/src/lib/in_window_navigation.hpp"
#include "frontend/src/lib/locale_context.hpp"
#include "frontend/src/lib/nav_bar.hpp"
#include "frontend/src/lib/route/parse_route.hpp"
#include "frontend/src/lib/route/route_path.hpp"
#include "frontend/src/theme/theme_context.hpp"
#include "frontend/src/theme/theme_file.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/router/router.hpp"

namespace quilora::app {

namespace rx = platform::reactive;
using rx::Element;

namespace {

using RenderPage = std::function<Element(const Route&)>;

struct RoutedPageProps {
  Route route;
  RenderPage render;
  // Only the route is compared, since std::function has no equality and render is the same
  // function for every route built here.
  bool operator==(const RoutedPageProps& other) const { return route == other.route; }
};

// What the router's outlet shows: the page of the route. It also lends the router's navigator
// to the chrome outside the routed area (the search form).
Element RoutedPage(const RoutedPageProps& props) {
  // Runs on each render of the routed page, so the handle holds the current navigator; before the
  // first such render, push does nothing.
  use_in_window_navigation().attach(platform::router::use_navigator());
  return props.render(props.route);
}

platform::Expected<Route, std::string> parse_route_text(const std::string& path) {
  auto route = parse_route(path);
  // Reduces the parse error to its text to fit the router's Expected<Route, std::string> parse
  // hook.
  if (!route) return platform::unexpected(route.error().text());
  return std::move(*route);
}

}  // namespace

Element AppFrame(const AppConfig& config) {
  auth::provide_auth();
  provide_locale();
  // The signal is first filled from the theme file and is provided as context, so components
  // further down read the same signal.
  const theme::ThemeSignal theme = rx::provide_context(rx::use_signal_with(theme::read_theme_file));
  provide_in_window_navigation();
  const rx::Document document = rx::use_document();
  // The chrome context is looked up once, when the effect is created; theme and document are
  // captured alongside it.
  rx::use_effect([theme, document, chrome = rx::try_use_context<theme::WindowChrome>()] {
    theme::apply_theme(theme, document, chrome);
  });

  platform::head::stylesheet("/style.css");

  platform::router::RouterConfig<Route> routes{
      .parse = parse_route_text,
      .print = [](const Route& route) { return route_path(route); },
      .render =
          [render = config.render_page](const Route& route) {
            // Wrapping the page in a component with RoutedPageProps lets equal routes compare
            // equal through operator== above.
            return rx::component(RoutedPage, RoutedPageProps{route, render});
          },
      .links = config.links,
  };
  return rx::fragment(
      rx::component(NavBar),
      rx::main({rx::role("main")},
               error_boundary::AppErrorBoundary(platform::router::router(std::move(routes)))),
      rx::component(Footer), rx::component(cookie_consent::CookieConsent));
}

}  // namespace quilora::app
