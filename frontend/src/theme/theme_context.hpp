#pragma once
// The theme as a reactive context (provided by App), the toggle that flips it and the effect
// that carries it to the theme file and the page.

#include "frontend/src/theme/theme.hpp"
#include "platform/reactive/element.hpp"
#include "platform/reactive/hooks.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::theme {

using ThemeSignal = platform::reactive::Signal<Theme>;

// The signal App provides; without one above the caller the process aborts, naming the type.
ThemeSignal use_theme();

// The theme effect's body: reads the theme (subscribing the effect), writes the theme file
// (failures ignored), then sets the page's data-theme attribute through the document handle.
// The value travels as data, never as script text.
void apply_theme(const ThemeSignal& theme, const platform::reactive::Document& document);

// The moon (in light mode) or the sun (in dark mode): the theme a click switches to.
platform::reactive::Element ThemeToggle();

}  // namespace quilora::theme
