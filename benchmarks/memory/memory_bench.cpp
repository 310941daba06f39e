// The program's memory in a real window, read after each step of two walks:
//
//   cards:       the home page with N listing cards shown S times, each time left for the privacy
//                page (the scriptable marketplace); read on the privacy page, the cards gone;
//   navigations: M moves between the home page, a product and a category of the demo marketplace,
//                each waited for until its content is there; read every K moves.
//
// Each reading: the UI process's resident size (/proc/PID/status), its C heap in use (the test
// hook's "heap", which also hands free heap back to the system, so it is read after the resident
// size), and the resident size of its web processes. Each run is a fresh window in its own Xvfb;
// with a baseline, builds alternate (A, B, then B, A) and growths are compared per pair.
//
//   memory_bench [PROGRAM [BASELINE]] [--rounds=2] [--walk=cards|navigations|both]
//                [--cards=10000] [--showings=8] [--navigations=1600] [--every=200]
//                [--idle=SECONDS]   (the window left alone this long before each reading)
//
// PROGRAM and BASELINE are test hosts that take the hook's "navigate" (e2e_quilora_path_host),
// each with its asset folder beside it; the default is this build's. A host whose hook has no
// "heap" gets "-" there.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/bench/child_process.hpp"
#include "tests/e2e/bench/listing_records.hpp"
#include "tests/e2e/bench/resident_size.hpp"
#include "benchmarks/figures/figures.hpp"
#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Reading {
  double ui_rss_mib = 0;
  std::optional<double> ui_heap_mib;
  double web_rss_mib = 0;
};

struct Run {
  std::vector<Reading> readings;
  double seconds = 0;
};

struct Settings {
  int rounds = 2;
  bool cards_walk = true;
  bool navigations_walk = true;
  int cards = 10000;
  int showings = 8;
  int navigations = 1600;
  int every = 200;
  std::chrono::seconds idle{0};
};

Reading read_memory(e2e::WindowProcess& window, const Settings& settings) {
  // Left alone for a while, the page's collector may run: the growth that remains is kept.
  std::this_thread::sleep_for(settings.idle);
  Reading reading;
  reading.ui_rss_mib = static_cast<double>(e2e::resident_kib(window.pid()).value_or(0)) / 1024;
  for (pid_t web : e2e::descendants_named(window.pid(), "WebKitWebProces")) {
    reading.web_rss_mib += static_cast<double>(e2e::resident_kib(web).value_or(0)) / 1024;
  }
  try {
    reading.ui_heap_mib = window.request({{"op", "heap"}}).get<double>() / (1024 * 1024);
  } catch (const std::runtime_error&) {
    // A host built before the hook had "heap".
  }
  return reading;
}

// For a walk that got stuck: the page's title and the start of what it shows.
std::string what_shows(e2e::WindowProcess& window) {
  try {
    return window
        .eval("const m = document.getElementById('main'); return document.title + (m.hidden ? ' (hidden)' : '') + "
              "'\\n' + m.innerHTML.slice(0, 3000);")
        .get<std::string>();
  } catch (const std::exception& error) {
    return error.what();
  }
}

void go_and_wait(e2e::WindowProcess& window, const std::string& path, const std::string& ready,
                 std::chrono::seconds timeout) {
  if (!path.empty()) window.request({{"op", "navigate"}, {"path", path}});
  if (!window.wait_until("!document.getElementById('main').hidden && (" + ready + ")", timeout)) {
    throw std::runtime_error("the window never showed " + (path.empty() ? "its first page" : path) + ": " +
                             what_shows(window) + "\n" + window.output());
  }
}

constexpr const char* kPrivacyReady =
    "document.title === 'Privacy Policy - Quilora' && document.querySelector('.listing-grid') === null";

Run cards_walk(const std::string& program, quilora::mock::ScriptableServer& market, const std::string& answer,
               const Settings& settings) {
  const auto started = Clock::now();
  // The window starts on a home page without listings; the marketplace then has N.
  market.on("GET", "/api/v1/listings", quilora::mock::CannedResponse::json(200, e2e::listings_answer(0)));
  e2e::WindowProcess window({.executable = program, .env = {{"API_URL", market.base_url()}}});
  go_and_wait(window, "", "document.querySelector('#main .empty-msg') !== null", 120s);
  market.on("GET", "/api/v1/listings", quilora::mock::CannedResponse::json(200, answer));
  go_and_wait(window, "/privacy", kPrivacyReady, 60s);
  const std::string shown = "document.querySelectorAll('#main .listing-grid > a.listing-card').length === " +
                            std::to_string(settings.cards);
  Run run;
  for (int showing = 1; showing <= settings.showings; ++showing) {
    go_and_wait(window, "/", shown, 600s);
    go_and_wait(window, "/privacy", kPrivacyReady, 120s);
    window.settle();
    run.readings.push_back(read_memory(window, settings));
    std::fprintf(stderr, "  showing %d: UI %.1f MiB (heap %.1f), web %.1f MiB\n", showing,
                 run.readings.back().ui_rss_mib, run.readings.back().ui_heap_mib.value_or(-1),
                 run.readings.back().web_rss_mib);
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  return run;
}

struct Stop {
  const char* path;
  const char* ready;
};

// Each waits for what its page loads, not only its frame, so the next move leaves a settled page.
const Stop kStops[] = {
    {"/listings/lst-001",
     "(document.querySelector('h1.product-title') || {}).textContent === 'Speckled Stoneware Mug' && "
     "document.querySelector('section[aria-label=\"Similar items\"] a.listing-card') !== null"},
    {"/categories/ceramics",
     "(document.querySelector('h1.page-title') || {}).textContent === 'Category: ceramics' && "
     "document.querySelector('.search-page a.listing-card') !== null"},
    {"/",
     "document.querySelector('#main section.hero') !== null && "
     "document.querySelector('#main .listing-grid > a.listing-card') !== null && "
     // The grid's stand-ins while the listings could not be read.
     "document.querySelector('#main a.listing-card[href^=\"/listings/listing-\"]') === null"},
};

Run navigations_walk(const std::string& program, const Settings& settings) {
  quilora::mock::DemoMarketplace market;
  const auto port = market.start("127.0.0.1", 0);
  if (!port) throw std::runtime_error("the demo marketplace did not start: " + port.error());
  const auto started = Clock::now();
  e2e::WindowProcess window({.executable = program, .env = {{"API_URL", market.base_url()}}});
  go_and_wait(window, "", kStops[2].ready, 120s);
  window.settle();
  Run run;
  run.readings.push_back(read_memory(window, settings));
  for (int move = 1; move <= settings.navigations; ++move) {
    const Stop& stop = kStops[(move - 1) % std::size(kStops)];
    go_and_wait(window, stop.path, stop.ready, 60s);
    if (move % settings.every != 0) continue;
    window.settle();
    run.readings.push_back(read_memory(window, settings));
    std::fprintf(stderr, "  %d moves: UI %.1f MiB (heap %.1f), web %.1f MiB\n", move, run.readings.back().ui_rss_mib,
                 run.readings.back().ui_heap_mib.value_or(-1), run.readings.back().web_rss_mib);
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  market.stop();
  return run;
}

using bench::load_average;
using bench::median;

using Measure = std::function<std::optional<double>(const Reading&)>;

struct Column {
  const char* label;
  Measure measure;
};

const Column kColumns[] = {
    {"UI RSS", [](const Reading& r) -> std::optional<double> { return r.ui_rss_mib; }},
    {"UI heap", [](const Reading& r) { return r.ui_heap_mib; }},
    {"web RSS", [](const Reading& r) -> std::optional<double> { return r.web_rss_mib; }},
};

// The change of one measure between two readings of a run.
std::optional<double> growth(const Run& run, std::size_t from, std::size_t to, const Measure& measure) {
  if (to >= run.readings.size()) return std::nullopt;
  const auto a = measure(run.readings[from]);
  const auto b = measure(run.readings[to]);
  if (!a || !b) return std::nullopt;
  return *b - *a;
}

std::string median_cell(const std::vector<Run>& runs, std::size_t reading, const Measure& measure) {
  std::vector<double> values;
  for (const Run& run : runs) {
    if (reading < run.readings.size()) {
      if (const auto v = measure(run.readings[reading])) values.push_back(*v);
    }
  }
  if (values.empty()) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", median(values));
  return text;
}

// A markdown table of medians per reading, then each run's growth between two readings and,
// with a baseline, the per-pair differences of those growths.
void report(const char* title, const std::vector<std::string>& row_labels, const std::vector<std::vector<Run>>& runs,
            const std::vector<std::string>& builds, std::size_t from, std::size_t to) {
  std::printf("\n### %s\n\nMedians over the runs, MiB:\n\n| |", title);
  for (const std::string& build : builds) {
    for (const Column& c : kColumns) std::printf(" %s %s |", build.c_str(), c.label);
  }
  std::printf("\n|---|");
  for (std::size_t i = 0; i < builds.size() * std::size(kColumns); ++i) std::printf("---|");
  std::printf("\n");
  for (std::size_t r = 0; r < row_labels.size(); ++r) {
    std::printf("| %s |", row_labels[r].c_str());
    for (std::size_t b = 0; b < builds.size(); ++b) {
      for (const Column& c : kColumns) std::printf(" %s |", median_cell(runs[b], r, c.measure).c_str());
    }
    std::printf("\n");
  }
  std::printf("\nGrowth from %s to %s, MiB, each run in order:\n\n", row_labels[from].c_str(), row_labels[to].c_str());
  for (std::size_t b = 0; b < builds.size(); ++b) {
    for (const Column& c : kColumns) {
      std::printf("- %s %s:", builds[b].c_str(), c.label);
      for (const Run& run : runs[b]) {
        const auto g = growth(run, from, to, c.measure);
        if (g) {
          std::printf(" %+.1f", *g);
        } else {
          std::printf(" -");
        }
      }
      std::printf("\n");
    }
  }
  if (builds.size() < 2) return;
  std::printf("\n%s minus %s, per pair, min / median / max, MiB:\n\n", builds[0].c_str(), builds[1].c_str());
  for (const Column& c : kColumns) {
    std::vector<double> differences;
    for (std::size_t i = 0; i < runs[0].size() && i < runs[1].size(); ++i) {
      const auto a = growth(runs[0][i], from, to, c.measure);
      const auto b = growth(runs[1][i], from, to, c.measure);
      if (a && b) differences.push_back(*a - *b);
    }
    std::printf("- growth of %s: %s\n", c.label, bench::spread(differences, "%+.1f").c_str());
  }
}

int parse_count(const std::string& arg, std::size_t prefix) {
  const int n = std::atoi(arg.c_str() + prefix);
  if (n <= 0) throw std::invalid_argument("bad count: " + arg);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  std::vector<std::string> builds;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg.rfind("--rounds=", 0) == 0) settings.rounds = parse_count(arg, 9);
      else if (arg.rfind("--cards=", 0) == 0) settings.cards = parse_count(arg, 8);
      else if (arg.rfind("--showings=", 0) == 0) settings.showings = parse_count(arg, 11);
      else if (arg.rfind("--navigations=", 0) == 0) settings.navigations = parse_count(arg, 14);
      else if (arg.rfind("--every=", 0) == 0) settings.every = parse_count(arg, 8);
      else if (arg.rfind("--idle=", 0) == 0) settings.idle = std::chrono::seconds(parse_count(arg, 7));
      else if (arg == "--walk=cards") settings.navigations_walk = false;
      else if (arg == "--walk=navigations") settings.cards_walk = false;
      else if (arg == "--walk=both") settings.cards_walk = settings.navigations_walk = true;
      else if (arg.rfind("--", 0) == 0) throw std::invalid_argument("unknown option: " + arg);
      else builds.push_back(arg);
    }
    if (builds.size() > 2) throw std::invalid_argument("at most a program and a baseline");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  if (builds.empty() || builds[0].empty()) {
    if (builds.empty()) builds.emplace_back();
    builds[0] = MEMORY_PROGRAM;
  }
  const std::vector<std::string> names = builds.size() == 2 ? std::vector<std::string>{"program", "baseline"}
                                                            : std::vector<std::string>{"program"};

  try {
    const std::string load_before = load_average();
    std::vector<std::vector<Run>> cards_runs(builds.size()), navigation_runs(builds.size());
    quilora::mock::ScriptableServer market;
    const std::string answer = e2e::listings_answer(settings.cards);
    for (int round = 0; round < settings.rounds; ++round) {
      for (std::size_t k = 0; k < builds.size(); ++k) {
        // A, B then B, A: neither build always goes first.
        const std::size_t b = round % 2 == 0 ? k : builds.size() - 1 - k;
        if (settings.cards_walk) {
          std::fprintf(stderr, "round %d, %s: %d cards shown %d times (load %s)\n", round + 1, names[b].c_str(),
                       settings.cards, settings.showings, load_average().c_str());
          cards_runs[b].push_back(cards_walk(builds[b], market, answer, settings));
        }
        if (settings.navigations_walk) {
          std::fprintf(stderr, "round %d, %s: %d moves (load %s)\n", round + 1, names[b].c_str(),
                       settings.navigations, load_average().c_str());
          navigation_runs[b].push_back(navigations_walk(builds[b], settings));
          std::fprintf(stderr, "  %.0f s\n", navigation_runs[b].back().seconds);
        }
      }
    }
    for (std::size_t b = 0; b < builds.size(); ++b) std::printf("%s: %s\n", names[b].c_str(), builds[b].c_str());
    std::printf("%d rounds; load average %s before, %s after\n", settings.rounds, load_before.c_str(),
                load_average().c_str());
    if (settings.cards_walk && settings.showings >= 2) {
      std::vector<std::string> rows;
      for (int s = 1; s <= settings.showings; ++s) rows.push_back("showing " + std::to_string(s));
      char title[96];
      std::snprintf(title, sizeof title, "%d cards, read after each showing (left for the privacy page)",
                    settings.cards);
      report(title, rows, cards_runs, names, 1, static_cast<std::size_t>(settings.showings - 1));
    }
    if (settings.navigations_walk) {
      std::vector<std::string> rows = {"start"};
      for (int m = settings.every; m <= settings.navigations; m += settings.every) rows.push_back(std::to_string(m) + " moves");
      if (rows.size() >= 3) {
        report("moves between home, a product and a category", rows, navigation_runs, names, 1, rows.size() - 1);
      }
      for (std::size_t b = 0; b < builds.size(); ++b) {
        std::vector<double> seconds;
        for (const Run& run : navigation_runs[b]) seconds.push_back(run.seconds);
        std::printf("\n%s: %.0f s a walk (median)\n", names[b].c_str(), median(seconds));
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "memory bench failed: %s\n", error.what());
    return 1;
  }
  return 0;
}
