#pragma once
// The window's colour theme.

#include <string_view>

namespace quilora::theme {

enum class Theme { Light, Dark };

// "light" or "dark": the theme file's content and the page's data-theme value.
std::string_view theme_text(Theme theme);

Theme toggled(Theme theme);

}  // namespace quilora::theme
