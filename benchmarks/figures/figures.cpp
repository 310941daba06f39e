/*
 * Shared report helpers: load_average reads the first three fields of /proc/loadavg, and spread
 * sums up a list as min / median / max, using median and the caller's printf conversion for each
 * number.
 */
#include "benchmarks/figures/figures.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace bench {

std::string load_average() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  // If the file cannot be read, the fields stay empty and the result is two spaces.
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  // With an even count, the two middle values are averaged: {4, 1, 3, 2} sorts to 1 2 3 4 and
  // gives (2 + 3) / 2 = 2.5.
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string spread(const std::vector<double>& values, const char* number_format) {
  if (values.empty()) return "-";
  const auto number = [number_format](double value) {
    char text[48];
    std::snprintf(text, sizeof text, number_format, value);
    return std::string(text);
  };
  return number(*std::min_element(values.begin(), values.end())) + " / " + number(median(values)) + " / " +
         number(*std::max_element(values.begin(), values.end()));
}

}  // namespace bench
