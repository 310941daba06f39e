#pragma once
// The six languages of the window's chrome. The language is chosen per window run and never stored.

#include <array>
#include <optional>
#include <string_view>

namespace quilora::i18n {

enum class Locale { En, Es, Fr, De, Ja, Zh };

// In the order the language switcher shows them.
inline constexpr std::array<Locale, 6> kAllLocales{Locale::En, Locale::Es, Locale::Fr,
                                                  Locale::De, Locale::Ja, Locale::Zh};

// Two lower-case ASCII letters, e.g. "en"; what the chrome writes into "data-locale".
std::string_view locale_code(Locale locale);

// The flag and the upper-case code, e.g. "🇬🇧 EN".
std::string_view locale_label(Locale locale);

// Exact, case-sensitive match of a code; anything else is nullopt.
std::optional<Locale> parse_locale(std::string_view code);

}  // namespace quilora::i18n
