#pragma once
// Error boundaries: a render that throws (or a report_error call) below a boundary makes it
// show its fallback in place of its children until the error is cleared.

#include <functional>
#include <optional>
#include <string>

#include "platform/reactive/element.hpp"
#include "platform/reactive/signal.hpp"

namespace platform::reactive {

class BoundaryError {
 public:
  BoundaryError(std::string message, Signal<std::optional<std::string>> state)
      : message_(std::move(message)), state_(std::move(state)) {}
  const std::string& message() const noexcept { return message_; }
  // Shows the children again (mounted anew) at the next render pass. Safe to call from a
  // handler of the fallback, e.g. a "try again" link.
  void clear() const { state_.set(std::nullopt); }

 private:
  std::string message_;
  Signal<std::optional<std::string>> state_;
};

using BoundaryFallback = std::function<Element(const BoundaryError&)>;

Element error_boundary(Element children, BoundaryFallback fallback);

// Hands an error to the nearest boundary above the running component, as a throwing render
// would, without abandoning the render. Outside a component it is only logged.
void report_error(std::string message);

}  // namespace platform::reactive
