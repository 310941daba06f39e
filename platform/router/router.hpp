#pragma once
// A router over any route type R, given three functions: parse (path text -> R or an error
// text), print (R -> path text) and render (R -> the page's element, usually one component
// element with the route's fields as props).
//
//   router<Route>({.parse = parse_route_text, .print = route_path, .render = render_route,
//                  .links = {.open_external = open_in_browser, .open_download = ...}})
//
// The router keeps an in-memory history that starts at "/", provides a Navigator (and a
// RouteNavigator<R>) to everything below it, applies the link rule to clicked anchors, and
// renders the current route's page through its outlet. Moving between two routes of the
// same page component keeps the component and its state and gives it the new props.

#include <functional>
#include <string>
#include <utility>

#include "platform/base/expected.hpp"
#include "platform/reactive/error_boundary.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/router/history.hpp"
#include "platform/router/link_rule.hpp"

namespace platform::router {

template <class R>
struct RouterConfig {
  std::function<Expected<R, std::string>(const std::string& path)> parse;
  std::function<std::string(const R&)> print;
  std::function<reactive::Element(const R&)> render;
  LinkHooks links;
  // The configuration is fixed for the router's life.
  bool operator==(const RouterConfig&) const noexcept { return true; }
};

// Navigation by value: the route is printed and the text pushed.
template <class R>
class RouteNavigator {
 public:
  RouteNavigator(Navigator navigator, std::function<std::string(const R&)> print)
      : navigator_(std::move(navigator)), print_(std::move(print)) {}
  void push(const R& route) const { navigator_.push(print_(route)); }
  const Navigator& navigator() const noexcept { return navigator_; }
  bool operator==(const RouteNavigator& other) const noexcept { return navigator_ == other.navigator_; }

 private:
  Navigator navigator_;
  std::function<std::string(const R&)> print_;
};

inline Navigator use_navigator() { return reactive::use_context<Navigator>(); }
template <class R>
RouteNavigator<R> use_route_navigator() {
  return reactive::use_context<RouteNavigator<R>>();
}

namespace detail {

template <class R>
struct OutletProps {
  Navigator navigator;
  RouterConfig<R> config;
  bool operator==(const OutletProps&) const = default;
};

template <class R>
reactive::Element Outlet(const OutletProps<R>& props) {
  const std::string path = props.navigator.current_path();
  reactive::publish_location(path);
  auto parsed = props.config.parse(path);
  if (!parsed) {
    reactive::report_error("Failed to parse route " + parsed.error());
    parsed = props.config.parse("/");
    if (!parsed) return reactive::Element();
  }
  return props.config.render(*parsed);
}

template <class R>
reactive::Element RouterView(const RouterConfig<R>& config) {
  auto history = reactive::use_signal(History{});
  Navigator navigator(history);
  reactive::provide_context(navigator);
  reactive::provide_context(RouteNavigator<R>(navigator, config.print));
  reactive::use_link_handler([navigator, links = config.links](const std::string& target) {
    follow_link(target, navigator, links);
  });
  return reactive::component(Outlet<R>, OutletProps<R>{navigator, config});
}

}  // namespace detail

template <class R>
reactive::Element router(RouterConfig<R> config) {
  return reactive::component(detail::RouterView<R>, std::move(config));
}

}  // namespace platform::router
