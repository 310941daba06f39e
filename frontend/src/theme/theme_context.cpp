/*
 * Supplies the theme signal from context, carries its value to the theme file, the page root and
 * the window chrome, and draws the button that flips it. ThemeToggle reads the signal while
 * rendering, so a change redraws it with the other icon; its click writes the toggled value for
 * the effect running apply_theme to pick up.
 */
#include "frontend/src/theme/theme_context.hpp"

#include <string>

#include "frontend/src/theme/theme_file.hpp"

namespace quilora::theme {

namespace rx = platform::reactive;
using namespace platform::reactive;

namespace {

// Shared by both icons: a 24-unit outline drawn in the text colour and shown at 20 pixels.
Attrs icon_attrs() {
  return {attr("width", "20"),         attr("height", "20"),
          attr("viewBox", "0 0 24 24"), attr("fill", "none"),
          attr("stroke", "currentColor"), attr("stroke-width", "2"),
          attr("stroke-linecap", "round"), attr("stroke-linejoin", "round")};
}

Element moon_icon() {
  return svg::svg(icon_attrs(),
                  svg::path({attr("d", "M21 12.79A9 9 0 1 1 11.21 3 7 7 0 0 0 21 12.79z")}));
}

Element ray(const char* x1, const char* y1, const char* x2, const char* y2) {
  return svg::line({attr("x1", x1), attr("y1", y1), attr("x2", x2), attr("y2", y2)});
}

Element sun_icon() {
  return svg::svg(icon_attrs(),
                  svg::circle({attr("cx", "12"), attr("cy", "12"), attr("r", "5")}),
                  ray("12", "1", "12", "3"), ray("12", "21", "12", "23"),
                  ray("4.22", "4.22", "5.64", "5.64"), ray("18.36", "18.36", "19.78", "19.78"),
                  ray("1", "12", "3", "12"), ray("21", "12", "23", "12"),
                  ray("4.22", "19.78", "5.64", "18.36"), ray("18.36", "5.64", "19.78", "4.22"));
}

}  // namespace

ThemeSignal use_theme() { return rx::use_context<ThemeSignal>(); }

void apply_theme(const ThemeSignal& theme, const Document& document,
                 const std::optional<WindowChrome>& chrome) {
  // Read once so the file, the attribute and the chrome all receive the same value.
  const Theme current = theme.get();
  write_theme_file(current);
  document.set_root_attribute("data-theme", std::string(theme_text(current)));
  if (chrome && chrome->follow) chrome->follow(current);
}

Element ThemeToggle() {
  ThemeSignal theme = use_theme();
  const Theme current = theme.get();
  // The handler uses peek, so a click reads the latest value at that moment without subscribing to
  // it.
  return button({cls("icon-btn theme-toggle"), aria("label", "Toggle dark mode"),
                 on_click([theme] { theme.set(toggled(theme.peek())); })},
                current == Theme::Light ? moon_icon() : sun_icon());
}

}  // namespace quilora::theme
