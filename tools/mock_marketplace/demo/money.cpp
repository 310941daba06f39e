#include "tools/mock_marketplace/demo/money.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

namespace quilora::mock::demo {

namespace {

// Listing prices of BTC and XMR count hundredths of a coin, as the listing form sends them.
constexpr std::array<std::pair<std::string_view, double>, 8> kRates{{
    {"USD", 1.0},
    {"EUR", 1.08},
    {"GBP", 1.27},
    {"JPY", 0.67},
    {"CAD", 0.73},
    {"AUD", 0.66},
    {"BTC", 65000.0},
    {"XMR", 160.0},
}};

}  // namespace

std::optional<double> usd_cents_per_unit(const std::string& currency) {
  for (const auto& [code, rate] : kRates) {
    if (code == currency) return rate;
  }
  return std::nullopt;
}

double to_usd_cents(const Money& price) {
  return static_cast<double>(price.amount) * usd_cents_per_unit(price.currency).value_or(1.0);
}

std::int64_t saturating_round(double value) {
  constexpr double kMax = 9.2233720368547748e18;  // 2^63 as a double
  if (std::isnan(value)) return 0;
  if (value >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (value <= -kMax) return std::numeric_limits<std::int64_t>::min();
  return std::llround(value);
}

}  // namespace quilora::mock::demo
