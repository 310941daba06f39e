/*
 * Renders one button per locale in i18n::kAllLocales and marks the one equal to the current
 * language as active; clicking a button writes its locale into the shared language signal.
 */
#include "frontend/src/lib/locale_switcher.hpp"

#include <string>

#include "frontend/src/lib/locale_context.hpp"

namespace quilora::app {

using namespace platform::reactive;
using i18n::Locale;

Element LocaleSwitcher() {
  LocaleSignal locale = use_locale();
  const Locale current = locale.get();
  std::vector<Element> buttons;
  for (Locale each : i18n::kAllLocales) {
    const bool active = each == current;
    const std::string label(i18n::locale_label(each));
    // Each handler captures its own copy of the signal and the locale it selects, and the get
    // above makes the row re-render so the active mark moves.
    buttons.push_back(button({cls(active ? "locale-btn locale-active" : "locale-btn"),
                              aria("label", "Switch language to " + label),
                              aria("current", active ? "true" : "false"),
                              on_click([locale, each] { locale.set(each); })},
                             label));
  }
  return div({cls("locale-switcher"), role("group"), aria("label", "Language selector")},
             std::move(buttons));
}

}  // namespace quilora::app
