// Start-up of the program next to a bare webview, run interleaved (program, bare, program, bare
// ...) after one warm-up round. Both load their page from a custom scheme in a fresh private X
// server and paint on the CPU. The program's mark is taken by the program itself
// (QUILORA_PAINT_MARK_FD): its first content in the page and shown, styled, and two frames drawn.
// The bare window's mark is DOMContentLoaded plus two drawn frames. Each round also runs the bare
// window with WebKit's default acceleration policy, the yardstick used before, for comparison. Each side is timed from just before its fork until its mark arrives; the
// resident memory of its UI process, of its web process and of all its descendants (web,
// network) is read then.
//
//   startup_bench [ROUNDS [PROGRAM [BASELINE]]]   (default 15 rounds and this build's quilora (""
//                                      for it); prints per-round ratios as min / median / max;
//                                      with a BASELINE build, the program's ratios to it too)

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "benchmarks/figures/figures.hpp"
#include "tests/e2e/bench/child_process.hpp"
#include "tests/e2e/bench/xvfb.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Sample {
  double ms = 0;
  double ui_mib = 0;
  double web_mib = 0;      // the web (content) processes
  double helpers_mib = 0;  // every descendant: web, network and any other helper process
};

double rss_mib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

std::vector<pid_t> descendants(pid_t root) {
  std::map<pid_t, pid_t> parent;
  for (const auto& entry : fs::directory_iterator("/proc")) {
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
  std::vector<pid_t> found;
  for (const auto& [pid, ppid] : parent) {
    for (pid_t up = ppid; up > 1; up = parent.count(up) ? parent[up] : 0) {
      if (up == root) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

std::string command_name(pid_t pid) {
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

bool running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

using bench::load_average;

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "quilora-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    for (const char* sub : {"home", "data", "config"}) fs::create_directories(path_ / sub);
  }
  ~ScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Starts `executable` in a fresh X server and waits for "painted" on its descriptor 3.
Sample run_until_painted(const std::vector<std::string>& argv, const std::map<std::string, std::string>& extra_env) {
  const std::string& executable = argv.at(0);
  e2e::Xvfb xvfb;
  ScratchFolder scratch;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  e2e::SpawnOptions options;
  options.argv = argv;
  options.fd3 = fds[1];
  options.output_file = (scratch.path() / "output.log").string();
  options.env_overrides = {
      {"DISPLAY", xvfb.display()},
      {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
      {"NO_AT_BRIDGE", "1"},
      {"HOME", (scratch.path() / "home").string()},
      {"XDG_DATA_HOME", (scratch.path() / "data").string()},
      {"XDG_CONFIG_HOME", (scratch.path() / "config").string()},
  };
  // Nothing leaves the machine (the program's update check goes to a closed local port).
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    options.env_overrides[name] = "http://127.0.0.1:9";
  }
  for (const char* name : {"no_proxy", "NO_PROXY"}) options.env_overrides[name] = "127.0.0.1,localhost";
  options.env_removed = {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QUILORA_AUTO_UPDATE", "QUILORA_PAINT_MARK_FD"};
  for (const auto& [name, value] : extra_env) options.env_overrides[name] = value;

  const auto started = Clock::now();
  const pid_t pid = e2e::spawn_child(options);
  ::close(fds[1]);
  pollfd p{fds[0], POLLIN, 0};
  char line[16] = {};
  const bool painted = poll(&p, 1, 60000) == 1 && read(fds[0], line, sizeof line - 1) > 0 &&
                       std::string_view(line).rfind("painted", 0) == 0;
  Sample sample;
  sample.ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  sample.ui_mib = rss_mib(pid);
  const std::vector<pid_t> helpers = descendants(pid);
  for (pid_t helper : helpers) {
    const double mib = rss_mib(helper);
    sample.helpers_mib += mib;
    if (command_name(helper).rfind("WebKitWebProces", 0) == 0) sample.web_mib += mib;
  }
  ::close(fds[0]);
  e2e::stop_child(pid);
  // The web and network processes end once their UI process is gone; the next run should not
  // share the machine with them.
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline && std::any_of(helpers.begin(), helpers.end(), running)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!painted) {
    std::ifstream log(scratch.path() / "output.log");
    std::string output((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    throw std::runtime_error(executable + " gave no paint mark within 60 s; its output:\n" + output);
  }
  return sample;
}

using bench::median;

struct Row {
  const char* label;
  double Sample::*field;
};

void print_row(const Row& row, const std::vector<Sample>& program, const std::vector<Sample>& bare) {
  std::vector<double> p, b, ratios;
  for (std::size_t i = 0; i < program.size(); ++i) {
    p.push_back(program[i].*row.field);
    b.push_back(bare[i].*row.field);
    ratios.push_back(b.back() > 0 ? p.back() / b.back() : 0);
  }
  std::printf("%-26s %9.1f %9.1f   %5.2f / %5.2f / %5.2f\n", row.label, median(p), median(b),
              *std::min_element(ratios.begin(), ratios.end()), median(ratios),
              *std::max_element(ratios.begin(), ratios.end()));
}

void print_table(const char* left, const char* right, const std::vector<Sample>& a, const std::vector<Sample>& b) {
  std::printf("%-26s %9s %9s   %s/%s per pair: min / median / max\n", "", left, right, left, right);
  std::printf("%-26s %9s %9s\n", "", "(median)", "(median)");
  print_row({"start to painted (ms)", &Sample::ms}, a, b);
  print_row({"UI process RSS (MiB)", &Sample::ui_mib}, a, b);
  print_row({"web process RSS (MiB)", &Sample::web_mib}, a, b);
  print_row({"all helpers RSS (MiB)", &Sample::helpers_mib}, a, b);
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  // Another build of the program (with its own asset folder beside it), e.g. to compare a change.
  const std::string program_path = argc > 2 && argv[2][0] != '\0' ? argv[2] : STARTUP_PROGRAM;
  // With a baseline build too, each round runs program and baseline (in alternating order) before
  // the bare windows, and the program is also compared with the baseline.
  const std::string baseline_path = argc > 3 ? argv[3] : "";
  const bool with_baseline = !baseline_path.empty();
  try {
    quilora::mock::DemoMarketplace market;
    const auto port = market.start("127.0.0.1", 0);
    if (!port) throw std::runtime_error("demo marketplace: " + port.error());
    const std::map<std::string, std::string> program_env = {{"API_URL", market.base_url()},
                                                             {"QUILORA_PAINT_MARK_FD", "3"}};

    const std::string load_before = load_average();
    std::vector<Sample> program, baseline, bare, default_bare;
    for (int i = 0; i <= pairs; ++i) {
      Sample p, base;
      if (with_baseline && i % 2 == 1) {
        base = run_until_painted({baseline_path}, program_env);
        p = run_until_painted({program_path}, program_env);
      } else {
        p = run_until_painted({program_path}, program_env);
        if (with_baseline) base = run_until_painted({baseline_path}, program_env);
      }
      const Sample b = run_until_painted({STARTUP_BARE}, {});
      const Sample d = run_until_painted({STARTUP_BARE, "--default-policy"}, {});
      if (i == 0) {
        std::fprintf(stderr, "warm-up: program %.0f ms, bare %.0f ms\n", p.ms, b.ms);
        continue;
      }
      program.push_back(p);
      baseline.push_back(base);
      bare.push_back(b);
      default_bare.push_back(d);
      std::fprintf(stderr, "round %2d: program %5.0f ms, %sbare %5.0f ms (default policy %5.0f ms), ratio %.2f\n", i,
                   p.ms, with_baseline ? ("baseline " + std::to_string(static_cast<int>(base.ms)) + " ms, ").c_str() : "",
                   b.ms, d.ms, p.ms / b.ms);
    }
    std::printf("program:  %s\n", program_path.c_str());
    if (with_baseline) std::printf("baseline: %s\n", baseline_path.c_str());
    std::printf("bare:     %s (painting on the CPU, as the program does)\n", STARTUP_BARE);
    std::printf("%d interleaved rounds after a warm-up; load average %s before, %s after\n", pairs,
                load_before.c_str(), load_average().c_str());
    print_table("program", "bare", program, bare);
    if (with_baseline) {
      print_table("baseline", "bare", baseline, bare);
      print_table("program", "baseline", program, baseline);
    }
    std::printf("against the bare window with WebKit's default acceleration policy (the earlier yardstick):\n");
    print_table("program", "bare", program, default_bare);
    if (with_baseline) print_table("baseline", "bare", baseline, default_bare);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "startup bench failed: %s\n", error.what());
    return 1;
  }
  return 0;
}
