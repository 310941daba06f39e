#pragma once
// The theme as a reactive context (provided by App), the toggle that flips it and the effect
// that carries it to the theme file and the page.

#include <functional>
#include <optional>

#include "frontend/src/theme/theme.hpp"
#include "platform/reactive/element.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::theme {

using ThemeSignal = platform::reactive::Signal<Theme>;

// The signal App provides; without one above the caller the process aborts, naming the type.
ThemeSignal use_theme();

// What follows the theme outside the page: the window's own chrome. Provided as a context by
// the window's App; absent in tests without a window.
struct WindowChrome {
  std::function<void(Theme)> follow;
  bool operator==(const WindowChrome&) const noexcept { return true; }
};

// The theme effect's body: reads the theme (subscribing the effect), writes the theme file
// (failures logged), sets the page's data-theme attribute through the document handle, then
// hands the theme to the window's chrome when there is one. The value travels as data, never as
// script text.
void apply_theme(const ThemeSignal& theme, const platform::reactive::Document& document,
                 const std::optional<WindowChrome>& chrome = std::nullopt);

// The moon (in light mode) or the sun (in dark mode): the theme a click switches to.
platform::reactive::Element ThemeToggle();

}  // namespace quilora::theme
