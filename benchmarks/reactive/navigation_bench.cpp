// What one navigation costs the page: the real frame and pages on TestDom against the demo
// marketplace, going from the home page to the sign-in page and back (the home page suspends
// on its listings again). Reported as counters per round trip: the mutations sent, and the bytes
// of their JSON as the window hands them to the page.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontend/src/lib/app_frame.hpp"
#include "frontend/src/lib/dispatch/render_route.hpp"
#include "platform/async/ui_loop.hpp"
#include "platform/reactive/mutation.hpp"
#include "platform/testing/test_app.hpp"
#include "tests/support/api_servers.hpp"

using namespace std::chrono_literals;
using platform::async::run_until;
using platform::async::run_until_idle;

namespace {

bool settle(platform::testing::TestApp& app, const char* selector) {
  const bool ok = run_until([&] { return app.runtime().content_shown() && app.dom().exists(selector); }, 20s);
  run_until_idle();
  return ok;
}

void BM_HomeToSignInAndBack(benchmark::State& state) {
  std::string scratch = (std::filesystem::temp_directory_path() / "quilora-nav-bench-XXXXXX").string();
  if (::mkdtemp(scratch.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  ::setenv("XDG_DATA_HOME", scratch.c_str(), 1);  // the session and theme files stay in here
  test_support::demo_api_server();
  platform::testing::TestApp app(platform::reactive::component(
      quilora::app::AppFrame, quilora::app::AppConfig{.render_page = quilora::dispatch::render_route, .links = {}}));
  if (!settle(app, "main section.hero")) {
    state.SkipWithError("the home page did not show");
    return;
  }
  double mutations = 0;
  double bytes = 0;
  double batches = 0;
  for (auto _ : state) {
    app.dom().clear_batches();
    app.dom().click("nav.navbar a[href=\"/login\"]");
    if (!settle(app, "#login-email")) state.SkipWithError("the sign-in page did not show");
    app.dom().click("nav.navbar a.logo");
    if (!settle(app, "main section.hero")) state.SkipWithError("the home page did not come back");
    for (const auto& batch : app.dom().batches()) {
      mutations += static_cast<double>(batch.size());
      bytes += static_cast<double>(platform::reactive::to_json(batch).dump().size());
      batches += 1;
    }
  }
  state.counters["mutations"] = benchmark::Counter(mutations, benchmark::Counter::kAvgIterations);
  state.counters["bytes"] = benchmark::Counter(bytes, benchmark::Counter::kAvgIterations);
  state.counters["batches"] = benchmark::Counter(batches, benchmark::Counter::kAvgIterations);
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}
BENCHMARK(BM_HomeToSignInAndBack)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
