/*
 * Reads a process's resident memory in KiB from the VmRSS line of /proc/PID/status.
 */
#include "tests/e2e/bench/resident_size.hpp"

#include <fstream>
#include <string>

namespace e2e {

std::optional<long> resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    // stol skips the spaces after "VmRSS:" and stops at " kB". A file that cannot be opened or has
    // no such line gives nullopt.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return std::nullopt;
}

}  // namespace e2e
