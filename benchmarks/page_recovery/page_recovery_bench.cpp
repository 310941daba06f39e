// The window on a machine with little memory for its page: the home page with N listing cards
// (the scriptable marketplace) is shown once with no limit, then its web process is killed, and
// every web process after it runs in a memory cgroup of L MB. Watched until the window ends, as it
// must, either with the page shown (and no reload for `--calm` seconds after) or with the word that
// it could not be shown; or until `--watch` seconds pass, which is a fault. Per limit: the reloads
// the window made, the stops of the page after it had said "shown" and how soon (where the host's
// hook records the page's messages), and how it ended.
// Each run is a fresh window in its own Xvfb; with a baseline, builds alternate limit by limit.
//
//   page_recovery_bench [PROGRAM [BASELINE]] [--limits=300,600,700,750,800] [--cards=30000]
//                       [--watch=SECONDS] [--calm=SECONDS]
//
// PROGRAM and BASELINE are test hosts with the hook (e2e_quilora_host), each with its asset folder
// beside it; the default is this build's. Needs root and the cgroup v1 memory hierarchy
// (/sys/fs/cgroup/memory): the page's processes are moved into a cgroup of their own as they
// appear, the program's own process is not limited.

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "benchmarks/figures/figures.hpp"
#include "tests/e2e/bench/child_process.hpp"
#include "tests/e2e/bench/listing_records.hpp"
#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using nlohmann::json;

constexpr const char* kWebProcess = "WebKitWebProces";

struct Settings {
  std::vector<int> limits_mb = {300, 600, 700, 750, 800};
  int cards = 30000;
  std::chrono::seconds watch{240};
  std::chrono::seconds calm{15};
};

// This process's place in the cgroup v1 memory hierarchy.
fs::path own_memory_cgroup() {
  std::ifstream in("/proc/self/cgroup");
  for (std::string line; std::getline(in, line);) {
    const auto at = line.find(":memory:");
    if (at != std::string::npos) return fs::path("/sys/fs/cgroup/memory") / line.substr(at + 8).substr(1);
  }
  throw std::runtime_error("no cgroup v1 memory hierarchy (/proc/self/cgroup names none)");
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  out.flush();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The first number of a file, or the number after `key` on the line that starts with it; -1 if none.
long long read_number(const fs::path& path, const std::string& key = {}) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string first;
    long long value = 0;
    if (key.empty() ? static_cast<bool>(words >> value) : (words >> first >> value && first == key)) return value;
  }
  return -1;
}

// A memory cgroup of its own for the page's processes.
class LimitedGroup {
 public:
  LimitedGroup(long long bytes) {
    path_ = own_memory_cgroup() / ("quilora-page-" + std::to_string(getpid()) + "-" + std::to_string(++made_));
    fs::create_directory(path_);
    write_file(path_ / "memory.limit_in_bytes", std::to_string(bytes));
  }
  ~LimitedGroup() {
    // Empty once its processes are gone; the window is closed before this.
    for (int attempt = 0; attempt < 50 && rmdir(path_.c_str()) != 0; ++attempt) std::this_thread::sleep_for(100ms);
  }
  LimitedGroup(const LimitedGroup&) = delete;
  LimitedGroup& operator=(const LimitedGroup&) = delete;

  bool add(pid_t pid) {
    std::ofstream out(path_ / "cgroup.procs");
    out << pid;
    out.flush();
    return static_cast<bool>(out);
  }
  long long oom_kills() const { return read_number(path_ / "memory.oom_control", "oom_kill"); }
  double peak_mib() const { return static_cast<double>(read_number(path_ / "memory.max_usage_in_bytes")) / (1 << 20); }

 private:
  static inline int made_ = 0;
  fs::path path_;
};

// Moves each new web process of the window into the group as soon as it shows up, before it has
// grown; the ones in `spared` (the page shown with no limit) are left where they are.
class Mover {
 public:
  Mover(pid_t window, LimitedGroup& group, std::set<pid_t> spared)
      : thread_([this, window, &group, spared = std::move(spared)] {
          std::set<pid_t> seen = spared;
          while (!stop_) {
            for (pid_t pid : e2e::descendants_named(window, kWebProcess)) {
              if (seen.insert(pid).second && !group.add(pid)) std::fprintf(stderr, "  could not limit %d\n", pid);
            }
            std::this_thread::sleep_for(2ms);
          }
        }) {}
  ~Mover() {
    stop_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

struct Outcome {
  std::string ended;          // "shown", "message" or "still reloading"
  int reloads = 0;            // "loading the page again"
  int asked_again = 0;        // a request that went with its process, made once more
  int in_a_row = 0;           // the most reloads between two pages that said "shown"
  std::vector<double> stops_after_shown;  // seconds from a page's "shown" to its stop
  long long oom_kills = 0;
  double peak_mib = 0;
  double seconds = 0;
};

std::size_t count_of(const std::string& text, const std::string& words) {
  std::size_t n = 0;
  for (auto at = text.find(words); at != std::string::npos; at = text.find(words, at + words.size())) ++n;
  return n;
}

// The page numbers of the "shown" messages so far.
std::vector<std::uint64_t> shown_pages(e2e::WindowProcess& window) {
  std::vector<std::uint64_t> pages;
  for (const auto& message : window.request({{"op", "messages"}})) {
    if (message.value("kind", "") == "shown") pages.push_back(message.value("page", std::uint64_t{0}));
  }
  return pages;
}

bool cards_visible(e2e::WindowProcess& window, const std::string& grid) {
  try {
    return window.wait_until("!document.getElementById('main').hidden && " + grid, 5s);
  } catch (const std::runtime_error&) {
    return false;  // no page there to ask
  }
}

Outcome run_once(const std::string& program, quilora::mock::ScriptableServer& market, int limit_mb,
                 const Settings& settings) {
  e2e::WindowProcess window({.executable = program, .env = {{"API_URL", market.base_url()}}});
  const std::string grid = "document.querySelectorAll('#main .listing-grid > a.listing-card').length === " +
                           std::to_string(settings.cards);
  if (!window.wait_until("!document.getElementById('main').hidden && " + grid, 300s)) {
    throw std::runtime_error("the home page never showed its cards\n" + window.output());
  }
  // A host whose hook records no page messages (an older build) is given the same time to paint.
  for (int attempt = 0; attempt < 100 && shown_pages(window).empty(); ++attempt) std::this_thread::sleep_for(100ms);

  LimitedGroup group(static_cast<long long>(limit_mb) << 20);
  const auto first = e2e::descendants_named(window.pid(), kWebProcess);
  Outcome outcome;
  {
    Mover mover(window.pid(), group, {first.begin(), first.end()});
    const auto started = Clock::now();
    for (pid_t pid : first) kill(pid, SIGKILL);

    // Each poll: the reloads logged and the pages that said "shown", with when each was first seen.
    std::size_t reloads_seen = 0;
    std::size_t shown_seen = shown_pages(window).size();
    auto last_change = Clock::now();
    Clock::time_point last_shown{};
    bool showing = false;  // a page said "shown" and has not stopped since
    int since_shown = 0;
    while (Clock::now() - started < settings.watch) {
      std::this_thread::sleep_for(100ms);
      const std::string output = window.output();
      const std::size_t reloads = count_of(output, "loading the page again");
      const std::size_t shown = shown_pages(window).size();
      if (reloads > reloads_seen) {
        if (showing) outcome.stops_after_shown.push_back(std::chrono::duration<double>(Clock::now() - last_shown).count());
        showing = false;
        since_shown += static_cast<int>(reloads - reloads_seen);
        outcome.in_a_row = std::max(outcome.in_a_row, since_shown);
        reloads_seen = reloads;
        last_change = Clock::now();
      }
      if (shown > shown_seen) {
        shown_seen = shown;
        since_shown = 0;
        showing = true;
        last_shown = Clock::now();
        last_change = Clock::now();
      }
      if (count_of(output, "not loading the page any more") > 0) {
        outcome.ended = "message";
        break;
      }
      // Calm, and the cards on the screen (the page's own word, or a look where there is none).
      if (Clock::now() - last_change > settings.calm && reloads_seen > 0 && (showing || cards_visible(window, grid))) {
        outcome.ended = "shown";
        break;
      }
    }
    if (outcome.ended.empty()) outcome.ended = "still reloading";
    outcome.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const std::string output = window.output();
    outcome.reloads = static_cast<int>(count_of(output, "loading the page again"));
    outcome.asked_again = static_cast<int>(count_of(output, "asking for it again"));
    outcome.oom_kills = group.oom_kills();
    outcome.peak_mib = group.peak_mib();
  }
  window.close();
  window.wait_exit(30s);
  return outcome;
}

std::string stops_text(const std::vector<double>& stops) {
  if (stops.empty()) return "none";
  std::string text;
  for (double s : stops) {
    char cell[32];
    std::snprintf(cell, sizeof cell, "%s%.1f s", text.empty() ? "" : ", ", s);
    text += cell;
  }
  return text;
}

std::vector<int> parse_list(const std::string& text) {
  std::vector<int> values;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) values.push_back(std::stoi(item));
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--limits=", 0) == 0) settings.limits_mb = parse_list(arg.substr(9));
    else if (arg.rfind("--cards=", 0) == 0) settings.cards = std::stoi(arg.substr(8));
    else if (arg.rfind("--watch=", 0) == 0) settings.watch = std::chrono::seconds(std::stoi(arg.substr(8)));
    else if (arg.rfind("--calm=", 0) == 0) settings.calm = std::chrono::seconds(std::stoi(arg.substr(7)));
    else programs.push_back(arg);
  }
  if (programs.empty()) programs.push_back(PAGE_RECOVERY_PROGRAM);
  try {
    own_memory_cgroup();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }

  quilora::mock::ScriptableServer market;
  market.on("GET", "/api/v1/listings", quilora::mock::CannedResponse::json(200, e2e::listings_answer(settings.cards)));
  std::printf("Home page with %d cards, its web process killed once shown; later ones limited. Load: %s\n\n",
              settings.cards, bench::load_average().c_str());
  std::printf("| limit | program | ended | reloads | most in a row | asked again | stops after \"shown\" | OOM kills | peak MiB | s |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  int faults = 0;
  for (std::size_t n = 0; n < settings.limits_mb.size(); ++n) {
    const int limit = settings.limits_mb[n];
    // Builds alternate: A, B at the first limit, B, A at the next.
    std::vector<std::size_t> order(programs.size());
    for (std::size_t p = 0; p < programs.size(); ++p) order[p] = n % 2 == 0 ? p : programs.size() - 1 - p;
    for (std::size_t p : order) {
      std::fprintf(stderr, "limit %d MB, %s\n", limit, programs[p].c_str());
      Outcome outcome;
      try {
        outcome = run_once(programs[p], market, limit, settings);
      } catch (const std::exception& error) {
        // One run that could not be made is reported, and the others still run.
        std::fprintf(stderr, "%s\n", error.what());
        std::printf("| %d MB | %s | not run (see standard error) | | | | | | | |\n", limit, p == 0 ? "A" : "B");
        ++faults;
        continue;
      }
      faults += outcome.ended == "still reloading" || outcome.in_a_row > 3 ? 1 : 0;
      std::printf("| %d MB | %s | %s | %d | %d | %d | %s | %lld | %.0f | %.0f |\n", limit, p == 0 ? "A" : "B",
                  outcome.ended.c_str(), outcome.reloads, outcome.in_a_row, outcome.asked_again,
                  stops_text(outcome.stops_after_shown).c_str(), outcome.oom_kills, outcome.peak_mib, outcome.seconds);
      std::fflush(stdout);
    }
  }
  std::printf("\nA: %s\n", programs[0].c_str());
  if (programs.size() > 1) std::printf("B: %s\n", programs[1].c_str());
  std::printf("Runs that kept reloading or reloaded more than three times in a row: %d\n", faults);
  return 0;
}
