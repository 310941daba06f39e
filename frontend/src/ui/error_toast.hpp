#pragma once
// A page's error message as a dismissible banner. The page owns the signal; the toast shows
// whatever it holds and clears it when closed. No timer: it stays until dismissed or rewritten.

#include <optional>
#include <string>

#include "platform/reactive/element.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::ui {

using ErrorSignal = platform::reactive::Signal<std::optional<std::string>>;

struct ErrorToastProps {
  ErrorSignal error;
  bool operator==(const ErrorToastProps&) const = default;
};

// Nothing while the signal holds none; an empty text still shows the toast.
platform::reactive::Element ErrorToast(const ErrorToastProps& props);

inline platform::reactive::Element error_toast(ErrorSignal error) {
  return platform::reactive::component(ErrorToast, ErrorToastProps{std::move(error)});
}

}  // namespace quilora::ui
