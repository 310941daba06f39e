#pragma once
// The current language as a reactive context: App provides it (English at every start, never
// stored); the navigation bar, the footer and Spinner read it, LocaleSwitcher writes it.
//
//   auto locale = quilora::app::use_locale();
//   text(std::string(quilora::i18n::translate(locale.get(), "loading")));

#include "frontend/src/i18n/locale.hpp"
#include "platform/reactive/signal.hpp"

namespace quilora::app {

using LocaleSignal = platform::reactive::Signal<i18n::Locale>;

// Called by App: creates the language signal (English) and provides it below.
LocaleSignal provide_locale();

// The signal App provides; without one above the caller the process aborts, naming the type.
// Reading it (get) while rendering re-renders the caller on every change of language.
LocaleSignal use_locale();

}  // namespace quilora::app
