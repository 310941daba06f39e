#pragma once
// Prices keep their own currency; totals and price filters compare them in US cents through a
// fixed table of demo exchange rates.

#include <cstdint>
#include <optional>
#include <string>

#include "tools/mock_marketplace/demo/market_data.hpp"

namespace quilora::mock::demo {

// US cents per minor unit of `currency`; none for a currency the marketplace does not trade in.
std::optional<double> usd_cents_per_unit(const std::string& currency);

// The price in US cents (unknown currencies count at par).
double to_usd_cents(const Money& price);

// Rounds to the nearest integer, clamped to the signed 64-bit range.
std::int64_t saturating_round(double value);

}  // namespace quilora::mock::demo
