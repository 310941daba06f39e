/*
 * Creates the language signal, set to English, that App provides, and looks it up below.
 */
#include "frontend/src/lib/locale_context.hpp"

#include "platform/reactive/hooks.hpp"

namespace quilora::app {

namespace rx = platform::reactive;

LocaleSignal provide_locale() {
  return rx::provide_context(rx::use_signal(i18n::Locale::En));
}

LocaleSignal use_locale() { return rx::use_context<LocaleSignal>(); }

}  // namespace quilora::app
