/*
 * Maps a theme to its stored and attribute text, and flips it between light and dark.
 */
#include "frontend/src/theme/theme.hpp"

namespace quilora::theme {

std::string_view theme_text(Theme theme) { return theme == Theme::Dark ? "dark" : "light"; }

Theme toggled(Theme theme) { return theme == Theme::Dark ? Theme::Light : Theme::Dark; }

}  // namespace quilora::theme
