/*
 * Gives chrome outside the router a way to navigate: a shared slot, empty at first, that the
 * routed page fills with the router's navigator. push forwards to that navigator and ignores calls
 * made before the slot is filled.
 */
#include "frontend/src/lib/in_window_navigation.hpp"

#include "platform/reactive/hooks.hpp"

namespace quilora::app {

namespace rx = platform::reactive;

InWindowNavigation::InWindowNavigation()
    : navigator_(std::make_shared<std::optional<platform::router::Navigator>>()) {}

void InWindowNavigation::attach(const platform::router::Navigator& navigator) const {
  *navigator_ = navigator;
}

void InWindowNavigation::push(std::string path) const {
  if (*navigator_) (*navigator_)->push(std::move(path));
}

InWindowNavigation provide_in_window_navigation() {
  return rx::provide_context(rx::use_hook<InWindowNavigation>([] { return InWindowNavigation(); }));
}

InWindowNavigation use_in_window_navigation() { return rx::use_context<InWindowNavigation>(); }

}  // namespace quilora::app
