#pragma once
// The theme as a reactive context (provided by App), the toggle that flips it and the effect
// that carries it to the theme file and the page.

#include <functional>

#include "frontend/src/theme/theme.hpp"
#include "platform/reactive/element.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::theme {

using ThemeSignal = platform::reactive::Signal<Theme>;

// The signal App provides; without one above the caller the process aborts, naming the type.
ThemeSignal use_theme();

// What follows the theme outside the page: the window's own chrome. Empty without a window.
using WindowTheme = std::function<void(Theme)>;

// The theme effect's body: reads the theme (subscribing the effect), writes the theme file
// (failures logged), sets the page's data-theme attribute through the document handle, then
// hands the theme to `window` when there is one. The value travels as data, never as script text.
void apply_theme(const ThemeSignal& theme, const platform::reactive::Document& document,
                 const WindowTheme& window = {});

// The moon (in light mode) or the sun (in dark mode): the theme a click switches to.
platform::reactive::Element ThemeToggle();

}  // namespace quilora::theme
