#pragma once
// What the window benchmarks report alike. The machine is shared: each report names its load,
// and comparisons are per-pair figures given as min / median / max.

#include <string>
#include <vector>

namespace bench {

// The 1, 5 and 15 minute load averages, as /proc/loadavg has them.
std::string load_average();

// 0 for no values.
double median(std::vector<double> values);

// "min / median / max", each written with `number_format` (one printf conversion); "-" for none.
std::string spread(const std::vector<double>& values, const char* number_format = "%.2f");

}  // namespace bench
