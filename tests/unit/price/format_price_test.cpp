/*
 * Table-driven checks of format_price, which turns an amount in cents and a currency code into
 * display text. Each case must come out the same through both overloads, the one taking amount and
 * currency and the one taking an api::Price. A second test checks that the text does not follow
 * the process's numeric locale.
 */
#include "frontend/src/ui/format_price.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace quilora::ui {
namespace {

struct PriceCase {
  std::int64_t amount;
  std::string currency;
  std::string text;
};

TEST(FormatPrice, DollarAndPlainForms) {
  // The cases use the dollar form ("$" and two decimals) for codes beginning with upper-case "US",
  // such as "US", "USDC" and "USN", and "amount code" for every other code. For example, 1999 USD
  // gives 19.99 and -1 gives "$-0.01", while "usd" stays in the plain form.
  const PriceCase cases[] = {
      {1999, "USD", "$19.99"},
      {5, "USD", "$0.05"},
      {100000, "USD", "$1000.00"},
      {-250, "USD", "$-2.50"},
      {-1, "USD", "$-0.01"},
      {0, "USD", "$0.00"},
      {1999, "US", "$19.99"},
      {1999, "USDC", "$19.99"},
      {1999, "USN", "$19.99"},
      {1999, "EUR", "1999 EUR"},
      {50000, "BTC", "50000 BTC"},
      {1999, "usd", "1999 usd"},
      {1999, "U", "1999 U"},
      {1999, "", "1999 "},
      {-42, "EUR", "-42 EUR"},
      {std::numeric_limits<std::int64_t>::min(), "XMR", "-9223372036854775808 XMR"},
      // Division in double precision: huge amounts lose their last digits.
      {std::numeric_limits<std::int64_t>::max(), "USD", "$92233720368547760.00"},
  };
  for (const PriceCase& c : cases) {
    EXPECT_EQ(format_price(c.amount, c.currency), c.text) << c.amount << " " << c.currency;
    // Runs the same case through the api::Price overload, so the two entry points cannot drift
    // apart.
    EXPECT_EQ(format_price(api::Price{c.amount, c.currency}), c.text);
  }
}

TEST(FormatPrice, IgnoresTheProcessLocale) {
  // A desktop session may set a locale whose decimal point is ",".
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // setlocale's returned string may be overwritten by the next setlocale call, so it is copied
  // before the locale changes.
  const std::string saved = previous ? previous : "C";
  // Either comma locale will do. When both calls fail the locale is left as it was, so skipping
  // needs no restore.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no locale with a comma decimal point is installed";
  }
  const std::string text = format_price(1999, "USD");
  // Restores the saved locale before the check, so later tests in the process run under the
  // original decimal point.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(text, "$19.99");
}

}  // namespace
}  // namespace quilora::ui
