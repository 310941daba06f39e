/*
 * Wraps children in a component that keeps an optional error message in a signal and renders the
 * fallback instead of the children while a message is set. Each render stores that signal on its
 * scope, so report_error can walk up from the running scope to the nearest boundary and write the
 * message into it.
 */
#include "platform/reactive/error_boundary.hpp"


#include <memory>

#include "platform/reactive/detail/scope.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/log/log.hpp"

namespace platform::reactive {
namespace {

struct BoundaryProps {
  std::shared_ptr<const Element> children;
  BoundaryFallback fallback;
  // The children are a fresh tree on every render of the parent.
  bool operator==(const BoundaryProps&) const { return false; }
};

Element ErrorBoundaryView(const BoundaryProps& props) {
  auto error = use_signal<std::optional<std::string>>(std::nullopt);
  detail::require_scope("error_boundary").boundary = error;
  if (auto message = error.get()) {
    if (props.fallback) return props.fallback(BoundaryError(*message, error));
    return Element();
  }
  return *props.children;
}

}  // namespace

Element error_boundary(Element children, BoundaryFallback fallback) {
  return component(ErrorBoundaryView,
                   BoundaryProps{std::make_shared<const Element>(std::move(children)), std::move(fallback)});
}

void report_error(std::string message) {
  for (detail::Scope* s = detail::current_scope(); s != nullptr; s = s->parent) {
    // A boundary that already holds an error is skipped, so a second error goes to the next
    // boundary further out.
    if (s->boundary && !s->boundary->peek()) {
      s->boundary->set(std::move(message));
      return;
    }
  }
  platform::log::target("platform::reactive")->error("error outside any error boundary: {}", message);
}

}  // namespace platform::reactive
