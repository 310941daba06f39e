#include "frontend/src/error_boundary/app_error_boundary.hpp"


#include "platform/reactive/error_boundary.hpp"
#include "platform/log/log.hpp"

namespace quilora::error_boundary {

using namespace platform::reactive;

namespace {

Element ErrorCard(const BoundaryError& error) {
  // The card itself stays silent about the cause; the log keeps it for whoever investigates.
  platform::log::target("quilora::error_boundary")->warn("page area failed to render: {}", error.message());
  // The click clears the error; the link's own default (the in-window link rule) then shows "/".
  return div({cls("error-boundary"), role("alert")},
             div({cls("error-boundary-card")},
                 div({cls("error-boundary-icon")}, "\u26A0\uFE0F"),
                 h2({cls("error-boundary-title")}, "Something went wrong"),
                 p({cls("error-boundary-text")}, "An unexpected error occurred. Please try again."),
                 a({cls("btn-primary-lg"), href("/"), on_click([error] { error.clear(); })},
                   "Try Again")));
}

}  // namespace

Element AppErrorBoundary(Element children) {
  return platform::reactive::error_boundary(std::move(children), ErrorCard);
}

}  // namespace quilora::error_boundary
