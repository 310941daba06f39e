/*
 * Maps each Locale to its two-letter code and display label through one table indexed by the
 * enum's value, and maps a code back by scanning the locales in order.
 */
#include "frontend/src/i18n/locale.hpp"

#include <cstddef>

namespace quilora::i18n {
namespace {

struct LocaleNames {
  std::string_view code;
  std::string_view label;
};

// Indexed by the enum's value.
constexpr std::array<LocaleNames, 6> kNames{{
    {"en", "\U0001F1EC\U0001F1E7 EN"},
    {"es", "\U0001F1EA\U0001F1F8 ES"},
    {"fr", "\U0001F1EB\U0001F1F7 FR"},
    {"de", "\U0001F1E9\U0001F1EA DE"},
    {"ja", "\U0001F1EF\U0001F1F5 JA"},
    {"zh", "\U0001F1E8\U0001F1F3 ZH"},
}};

}  // namespace

// The cast relies on the enum's values running from 0 to 5 in kNames' row order, so a new Locale
// needs a row in the same position.
std::string_view locale_code(Locale locale) { return kNames[static_cast<std::size_t>(locale)].code; }

std::string_view locale_label(Locale locale) {
  return kNames[static_cast<std::size_t>(locale)].label;
}

std::optional<Locale> parse_locale(std::string_view code) {
  for (Locale locale : kAllLocales) {
    if (locale_code(locale) == code) return locale;
  }
  return std::nullopt;
}

}  // namespace quilora::i18n
