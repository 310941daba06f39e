// A long list in the real window: the home page given N featured listings by a scriptable
// marketplace, timed from the navigation to the cards painted ("shown") and from leaving for the
// sign-in page to that page painted ("left"), twice per window. Each build runs in a fresh window
// (its own Xvfb), builds alternating (A, B, B, A ...), card counts in turn; with two builds,
// per-pair ratios.
//
//   longlist_bench [ROUNDS [PROGRAM [BASELINE]]] [--cards=10000,30000] [--timeout=SECONDS]
//                  [--leave-to=PATH]   (another page without a listing grid; default /login)
//                  [--at-start]        (also: a window started with the N cards in the first answer,
//                                       from its start to the cards painted; they come inline)
//
// PROGRAM and BASELINE are test hosts that take the hook's "navigate" (e2e_quilora_path_host),
// each with its asset folder beside it; the default is this build's. Times are taken here, from
// just before the hook is asked to navigate until the page answers that what it waited for is in
// place, not hidden, and two frames have started since (the first draws it).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/bench/listing_records.hpp"
#include "benchmarks/figures/figures.hpp"
#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

using e2e::listings_answer;

// The page's side of a wait: polls on each frame until `ready` holds, then lets two frames start.
std::string wait_script(const std::string& ready, std::chrono::seconds timeout) {
  return "const frame = () => new Promise((r) => requestAnimationFrame(r));\n"
         "const main = document.getElementById('main');\n"
         "const deadline = performance.now() + " + std::to_string(timeout.count() * 1000) + ";\n"
         "while (!(!main.hidden && (" + ready + "))) {\n"
         "  if (performance.now() > deadline) return false;\n"
         "  await frame();\n"
         "}\n"
         "await frame();\nawait frame();\nreturn true;";
}

std::string home_ready(int cards) {
  return "(() => { const g = main.querySelector('.listing-grid'); return g !== null && g.childElementCount === " +
         std::to_string(cards) + "; })()";
}

// Any page but home: the home page's hero is gone and something else is in its place.
const char* const kLeftReady = "main.querySelector('section.hero') === null && main.querySelector('.listing-grid') === null && main.querySelector('footer') !== null";
std::string g_leave_to = "/login";
bool g_at_start = false;

struct Sample {
  std::optional<double> started_ms;  // with --at-start: program started -> home with its cards painted
  std::optional<double> shown_ms;  // sign-in page -> home with its cards painted
  std::optional<double> left_ms;   // home with its cards -> sign-in page painted
  std::optional<double> shown_again_ms;
  std::optional<double> left_again_ms;
};

std::optional<double> timed_navigation(e2e::WindowProcess& window, const std::string& path, const std::string& ready,
                                       std::chrono::seconds timeout) {
  const auto started = Clock::now();
  window.request({{"op", "navigate"}, {"path", path}});
  const bool done = window.eval(wait_script(ready, timeout), timeout + 30s).get<bool>();
  if (!done) return std::nullopt;
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

// The window starts on a home page without listings (the start-up is start-up_bench's subject);
// then the marketplace has N, and the bench goes to the sign-in page and back twice.
std::optional<double> timed_start(const std::string& program, quilora::mock::ScriptableServer& market,
                                  const std::string& answer, int cards, std::chrono::seconds timeout) {
  market.on("GET", "/api/v1/listings", quilora::mock::CannedResponse::json(200, answer));
  const auto started = Clock::now();
  e2e::WindowProcess window({.executable = program, .env = {{"API_URL", market.base_url()}}});
  if (!window.eval(wait_script(home_ready(cards), timeout), timeout + 30s).get<bool>()) return std::nullopt;
  return std::chrono::duration<double, std::milli>(Clock::now() - started).count();
}

Sample run_once(const std::string& program, quilora::mock::ScriptableServer& market, const std::string& answer,
                int cards, std::chrono::seconds timeout) {
  Sample sample;
  if (g_at_start) sample.started_ms = timed_start(program, market, answer, cards, timeout);
  market.on("GET", "/api/v1/listings", quilora::mock::CannedResponse::json(200, listings_answer(0)));
  e2e::WindowProcess window({.executable = program, .env = {{"API_URL", market.base_url()}}});
  if (!window.eval(wait_script("main.querySelector('.empty-msg') !== null", 60s), 120s).get<bool>()) {
    throw std::runtime_error(program + " did not show its home page\n" + window.output());
  }
  market.on("GET", "/api/v1/listings", quilora::mock::CannedResponse::json(200, answer));
  if (!timed_navigation(window, g_leave_to, kLeftReady, 60s)) throw std::runtime_error("no sign-in page\n" + window.output());
  sample.shown_ms = timed_navigation(window, "/", home_ready(cards), timeout);
  if (!sample.shown_ms) return sample;
  sample.left_ms = timed_navigation(window, g_leave_to, kLeftReady, timeout);
  if (!sample.left_ms) return sample;
  sample.shown_again_ms = timed_navigation(window, "/", home_ready(cards), timeout);
  if (!sample.shown_again_ms) return sample;
  sample.left_again_ms = timed_navigation(window, g_leave_to, kLeftReady, timeout);
  return sample;
}

using bench::load_average;
using bench::median;

using Field = std::optional<double> Sample::*;

struct Figure {
  const char* label;
  Field field;
};

const Figure kFigures[] = {{"started", &Sample::started_ms},
                           {"shown", &Sample::shown_ms},
                           {"left", &Sample::left_ms},
                           {"shown again", &Sample::shown_again_ms},
                           {"left again", &Sample::left_again_ms}};

// Median in ms, or how many runs did not get there.
std::string cell(const std::vector<Sample>& samples, Field field) {
  std::vector<double> values;
  for (const Sample& s : samples) {
    if (s.*field) values.push_back(*(s.*field));
  }
  char text[64];
  if (values.size() == samples.size()) {
    std::snprintf(text, sizeof text, "%.0f", median(values));
  } else {
    std::snprintf(text, sizeof text, "%zu of %zu failed", samples.size() - values.size(), samples.size());
  }
  return text;
}

// Leaving against showing, per run of one build.
std::vector<double> leave_per_show(const std::vector<Sample>& samples) {
  std::vector<double> ratios;
  for (const Sample& s : samples) {
    if (s.shown_ms && s.left_ms) ratios.push_back(*s.left_ms / *s.shown_ms);
    if (s.shown_again_ms && s.left_again_ms) ratios.push_back(*s.left_again_ms / *s.shown_again_ms);
  }
  return ratios;
}

std::vector<double> pair_ratios(const std::vector<Sample>& a, const std::vector<Sample>& b, Field field) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].*field && b[i].*field) ratios.push_back(*(a[i].*field) / *(b[i].*field));
  }
  return ratios;
}

std::vector<int> parse_counts(const std::string& list) {
  std::vector<int> counts;
  std::stringstream in(list);
  for (std::string item; std::getline(in, item, ',');) {
    const int n = std::atoi(item.c_str());
    if (n <= 0) throw std::invalid_argument("bad card count: " + item);
    counts.push_back(n);
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  std::vector<int> counts = {10000, 30000};
  std::chrono::seconds timeout = 600s;
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg.rfind("--cards=", 0) == 0) counts = parse_counts(arg.substr(8));
      else if (arg.rfind("--timeout=", 0) == 0) timeout = std::chrono::seconds(std::max(1, std::atoi(arg.c_str() + 10)));
      else if (arg.rfind("--leave-to=", 0) == 0) g_leave_to = arg.substr(11);
      else if (arg == "--at-start") g_at_start = true;
      else positional.push_back(arg);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  const int rounds = !positional.empty() ? std::max(1, std::atoi(positional[0].c_str())) : 5;
  const std::string program = positional.size() > 1 && !positional[1].empty() ? positional[1] : LONGLIST_PROGRAM;
  const std::string baseline = positional.size() > 2 ? positional[2] : "";
  std::vector<std::string> builds = {program};
  if (!baseline.empty()) builds.push_back(baseline);

  try {
    quilora::mock::ScriptableServer market;
    const std::string load_before = load_average();
    // samples[count][build][round]
    std::vector<std::vector<std::vector<Sample>>> samples(counts.size(), std::vector<std::vector<Sample>>(builds.size()));
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t c = 0; c < counts.size(); ++c) {
        const std::string answer = listings_answer(counts[c]);
        for (std::size_t k = 0; k < builds.size(); ++k) {
          // A, B then B, A: neither build always goes first.
          const std::size_t b = (round + c) % 2 == 0 ? k : builds.size() - 1 - k;
          const Sample s = run_once(builds[b], market, answer, counts[c], timeout);
          samples[c][b].push_back(s);
          auto ms = [](const std::optional<double>& v) { return v ? std::to_string(static_cast<long>(*v)) : std::string("-"); };
          std::fprintf(stderr, "round %d, %d cards, %s: started %s, shown %s, left %s, shown again %s, left again %s ms\n", round + 1,
                       counts[c], b == 0 ? "program" : "baseline", ms(s.started_ms).c_str(), ms(s.shown_ms).c_str(), ms(s.left_ms).c_str(),
                       ms(s.shown_again_ms).c_str(), ms(s.left_again_ms).c_str());
        }
      }
    }
    std::printf("program:  %s\n", program.c_str());
    if (!baseline.empty()) std::printf("baseline: %s\n", baseline.c_str());
    std::printf("%d rounds; load average %s before, %s after\n", rounds, load_before.c_str(), load_average().c_str());
    for (std::size_t c = 0; c < counts.size(); ++c) {
      std::printf("\n%d cards, medians in ms\n", counts[c]);
      std::printf("  %-16s %14s", "", "program");
      if (!baseline.empty()) std::printf(" %14s   program/baseline per pair: min / median / max", "baseline");
      std::printf("\n");
      for (const Figure& f : kFigures) {
        if (f.field == &Sample::started_ms && !g_at_start) continue;
        std::printf("  %-16s %14s", f.label, cell(samples[c][0], f.field).c_str());
        if (!baseline.empty()) {
          std::printf(" %14s   %s", cell(samples[c][1], f.field).c_str(),
                      bench::spread(pair_ratios(samples[c][0], samples[c][1], f.field)).c_str());
        }
        std::printf("\n");
      }
      for (std::size_t b = 0; b < builds.size(); ++b) {
        std::printf("  %s: left / shown, per showing: %s\n", b == 0 ? "program" : "baseline",
                    bench::spread(leave_per_show(samples[c][b])).c_str());
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "longlist bench failed: %s\n", error.what());
    return 1;
  }
  return 0;
}
