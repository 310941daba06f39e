#pragma once
// The loading widget: a spinning ring and a line of text under it.

#include <optional>
#include <string>

#include "platform/reactive/element.hpp"

namespace quilora::ui {

struct SpinnerProps {
  // Shown unchanged; absent shows "loading" in the current language.
  std::optional<std::string> message{};
  bool operator==(const SpinnerProps&) const = default;
};

// Needs the language context (App provides it). Only a spinner without a message follows
// language changes.
platform::reactive::Element Spinner(const SpinnerProps& props);

inline platform::reactive::Element spinner(std::optional<std::string> message = std::nullopt) {
  return platform::reactive::component(Spinner, SpinnerProps{std::move(message)});
}

}  // namespace quilora::ui
