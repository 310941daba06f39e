/*
 * Checks the locale list, its codes, labels and parsing, and translate lookups with the arguments
 * in either order. kAllLocales is matched by index against a table, and parse_locale must give
 * back each locale from its exact code only. Every key from translation_keys must yield non-empty
 * text that differs from the key in every locale. Unknown keys must come back as a view of the
 * caller's own bytes.
 */
#include "frontend/src/i18n/translate.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quilora::i18n {
namespace {

TEST(Locale, CodesLabelsAndParsingAgree) {
  // Rows must follow kAllLocales order, since the loop compares them by index.
  struct Case {
    Locale locale;
    std::string_view code;
    std::string_view label;
  };
  const Case cases[] = {
      {Locale::En, "en", "🇬🇧 EN"}, {Locale::Es, "es", "🇪🇸 ES"}, {Locale::Fr, "fr", "🇫🇷 FR"},
      {Locale::De, "de", "🇩🇪 DE"}, {Locale::Ja, "ja", "🇯🇵 JA"}, {Locale::Zh, "zh", "🇨🇳 ZH"},
  };
  // A size mismatch stops the test before the index loop could read past the end of cases.
  ASSERT_EQ(std::size(cases), kAllLocales.size());
  for (std::size_t i = 0; i < kAllLocales.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(kAllLocales[i], c.locale);
    EXPECT_EQ(locale_code(c.locale), c.code);
    EXPECT_EQ(locale_label(c.locale), c.label);
    // Each label is two regional-indicator symbols of four UTF-8 bytes each, a space and two
    // letters: 4 + 4 + 1 + 2 = 11 bytes.
    EXPECT_EQ(locale_label(c.locale).size(), 11u);
    EXPECT_EQ(parse_locale(c.code), c.locale);
  }
  // Only the exact lowercase two-letter code parses. Case variants, a single letter, three
  // letters, other letters and a trailing space all give nullopt.
  for (std::string_view bad : {"", "EN", "En", "e", "eng", "gb", "en "}) {
    EXPECT_EQ(parse_locale(bad), std::nullopt) << bad;
  }
}

TEST(Translate, TableTexts) {
  struct Case {
    Locale locale;
    std::string_view key;
    std::string_view text;
  };
  const Case cases[] = {
      {Locale::Fr, "art", "Art"},
      {Locale::Es, "art", "Arte"},
      {Locale::Ja, "admin", "管理"},
      {Locale::De, "shop", "Shop"},
      {Locale::Zh, "search_placeholder", "搜索手工艺术品和工艺品..."},
      {Locale::Ja, "loading", "読み込み中..."},
      {Locale::En, "loading", "Loading..."},
      {Locale::Es, "sign_in", "Iniciar sesión"},
      {Locale::Fr, "privacy", "Politique de Confidentialité"},
      {Locale::De, "open_shop", "Shop eröffnen"},
      {Locale::En, "fiber_textiles", "Fiber & Textiles"},
      {Locale::En, "empowering",
       "Empowering artisans worldwide. Every purchase supports independent makers."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(translate(c.locale, c.key), c.text) << locale_code(c.locale) << " " << c.key;
    // The key-first overload must return the same text.
    EXPECT_EQ(translate(c.key, c.locale), c.text);
  }
}

TEST(Translate, EveryKeyHasItsOwnTextInEveryLanguage) {
  // The set counts only distinct keys.
  std::set<std::string_view> distinct_keys(translation_keys().begin(), translation_keys().end());
  EXPECT_EQ(distinct_keys.size(), 24u);
  for (std::string_view key : translation_keys()) {
    for (Locale locale : kAllLocales) {
      const std::string_view text = translate(locale, key);
      EXPECT_FALSE(text.empty()) << key;
      // No text equals its key, so an equal result means the lookup fell through.
      EXPECT_NE(text, key) << key;
    }
  }
  EXPECT_NE(translate(Locale::Ja, "copyright"), translate(Locale::En, "copyright"));
}

TEST(Translate, UnknownKeysComeBackUnchanged) {
  // The last key is four bytes ending in a NUL, built with an explicit length so the NUL is kept.
  // Lookups must compare the whole length rather than stop at the NUL.
  const std::string keys[] = {"Sign_In", "signin", "xyz", "", "art ", "ART", std::string("art\0", 4)};
  for (const std::string& key : keys) {
    for (Locale locale : kAllLocales) {
      const std::string_view result = translate(locale, key);
      EXPECT_EQ(result, key);
      // Equal data() pointers mean the fallback returns a view of the caller's string, not of a
      // copy.
      EXPECT_EQ(result.data(), key.data());
    }
  }
}

}  // namespace
}  // namespace quilora::i18n
