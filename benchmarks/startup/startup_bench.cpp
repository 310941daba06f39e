// Start-up of the program to its first showing, next to a bare webview page opened the same way:
// wall time from process start until the content is painted, and the resident memory of the UI
// process and of its web processes at that moment. Each run uses a fresh private X server.
//
//   startup_bench [RUNS]     (default 5; prints medians and the program / bare ratios)

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/bench/child_process.hpp"
#include "tests/e2e/bench/window_process.hpp"
#include "tests/e2e/bench/xvfb.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
  double ms = 0;
  double ui_mib = 0;
  double web_mib = 0;  // the UI process's descendants (web and network processes)
};

double rss_mib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

double descendants_rss_mib(pid_t root) {
  std::map<pid_t, pid_t> parent;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    parent[std::stoi(name)] = ppid;
  }
  double total = 0;
  for (const auto& [pid, ppid] : parent) {
    for (pid_t up = ppid; up > 1; up = parent.count(up) ? parent[up] : 0) {
      if (up == root) {
        total += rss_mib(pid);
        break;
      }
    }
  }
  return total;
}

Sample run_program(const std::string& api_url) {
  e2e::WindowProcess window({.executable = STARTUP_PROGRAM_HOST, .env = {{"API_URL", api_url}}});
  if (!window.wait_until("document.getElementById('main').children.length > 0", std::chrono::seconds(60))) {
    throw std::runtime_error("the program showed nothing within 60 s");
  }
  window.settle();
  Sample sample;
  sample.ms = std::chrono::duration<double, std::milli>(Clock::now() - window.started()).count();
  sample.ui_mib = rss_mib(window.pid());
  sample.web_mib = descendants_rss_mib(window.pid());
  return sample;
}

Sample run_bare() {
  e2e::Xvfb xvfb;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  e2e::SpawnOptions options;
  options.argv = {STARTUP_BARE_HOST};
  options.fd3 = fds[1];
  options.env_overrides = {{"DISPLAY", xvfb.display()}, {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}, {"NO_AT_BRIDGE", "1"}};
  options.env_removed = {"WAYLAND_DISPLAY"};
  const auto started = Clock::now();
  const pid_t pid = e2e::spawn_child(options);
  ::close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  char line[16] = {};
  const bool shown = poll(&p, 1, 60000) == 1 && read(fds[0], line, sizeof line - 1) > 0;
  Sample sample;
  sample.ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  sample.ui_mib = rss_mib(pid);
  sample.web_mib = descendants_rss_mib(pid);
  ::close(fds[0]);
  e2e::stop_child(pid);
  if (!shown) throw std::runtime_error("the bare webview showed nothing within 60 s");
  return sample;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  try {
    quilora::mock::DemoMarketplace market;
    const auto port = market.start("127.0.0.1", 0);
    if (!port) throw std::runtime_error("demo marketplace: " + port.error());

    std::vector<Sample> program, bare;
    for (int i = 0; i < runs; ++i) {
      // Alternate, so both see the same machine load.
      program.push_back(run_program(market.base_url()));
      bare.push_back(run_bare());
      std::fprintf(stderr, "run %d: program %.0f ms, bare %.0f ms\n", i + 1, program.back().ms, bare.back().ms);
    }
    auto column = [](const std::vector<Sample>& samples, double Sample::*field) {
      std::vector<double> values;
      for (const auto& s : samples) values.push_back(s.*field);
      return median(values);
    };
    const double p_ms = column(program, &Sample::ms), b_ms = column(bare, &Sample::ms);
    const double p_ui = column(program, &Sample::ui_mib), b_ui = column(bare, &Sample::ui_mib);
    const double p_web = column(program, &Sample::web_mib), b_web = column(bare, &Sample::web_mib);
    std::printf("program: %s\n", STARTUP_PROGRAM_HOST);
    std::printf("medians of %d runs      %12s %12s %8s\n", runs, "program", "bare", "ratio");
    std::printf("first showing (ms)      %12.0f %12.0f %8.2f\n", p_ms, b_ms, p_ms / b_ms);
    std::printf("UI process RSS (MiB)    %12.1f %12.1f %8.2f\n", p_ui, b_ui, p_ui / b_ui);
    std::printf("web processes RSS (MiB) %12.1f %12.1f %8.2f\n", p_web, b_web, p_web / b_web);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup bench failed: %s\n", error.what());
    return 1;
  }
  return 0;
}
