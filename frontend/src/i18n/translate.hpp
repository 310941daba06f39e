#pragma once
// The chrome's fixed translation table: 24 keys, each with its own text in every language.

#include <array>
#include <string_view>

#include "frontend/src/i18n/locale.hpp"

namespace quilora::i18n {

// The table's text for `key` in `locale`. A key outside the table comes back unchanged, so the
// result then views the caller's text and lives only as long as it does. Never fails.
std::string_view translate(Locale locale, std::string_view key);

// The same lookup with the arguments the other way round, for call sites that read key-first.
inline std::string_view translate(std::string_view key, Locale locale) {
  return translate(locale, key);
}

// Every key of the table, in table order (for tests and tooling).
const std::array<std::string_view, 24>& translation_keys();

}  // namespace quilora::i18n
