// The REST client under load on loopback: 100 calls in flight while the UI loop runs, the
// UI loop's longest stall meanwhile, and one call's cost next to a bare libcurl request (on
// the calling thread, and on a thread of its own as the client's driver is).
// One-at-a-time calls go to a keep-alive server, as a real marketplace is; compare them with
// compare_interleaved.py, which runs the two in turn and prints per-pair ratios.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <glib.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "frontend/src/api/api.hpp"
#include "platform/async/async.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kListing =
    R"({"id":"l1","shop_id":"s1","title":"Blue vase","slug":"blue-vase",)"
    R"("price":{"amount":1999,"currency":"USD"},"description":"Hand thrown stoneware",)"
    R"("quantity":3,"status":"active","category_id":"pottery"})";

// The listening socket on `port`, found among our descriptors, gets a backlog for 100 calls
// that connect at once (the library's own is 5, and a dropped SYN costs a second).
void widen_backlog(int port) {
  for (int fd = 3; fd < 1024; ++fd) {
    sockaddr_in addr{};
    socklen_t len = sizeof addr;
    int listening = 0;
    socklen_t opt_len = sizeof listening;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || addr.sin_family != AF_INET ||
        ntohs(addr.sin_port) != port)
      continue;
    if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &opt_len) == 0 && listening)
      ::listen(fd, 256);
  }
}

// A keep-alive loopback server; API_URL points at it.
class KeepAliveServer {
 public:
  KeepAliveServer() {
    server_.set_keep_alive_max_count(1 << 30);
    server_.set_tcp_nodelay(true);  // else a reused connection waits for a delayed ACK
    // A thread for each of the 100 calls in flight: a kept connection holds its thread.
    server_.new_task_queue = [] { return new httplib::ThreadPool(128); };
    server_.Get(".*", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kListing, "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    widen_backlog(port_);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    ::setenv("API_URL", base_url().c_str(), 1);
  }
  ~KeepAliveServer() {
    server_.stop();
    thread_.join();
  }
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

KeepAliveServer& keep_alive_server() {
  static KeepAliveServer s;
  return s;
}

size_t discard(char*, size_t size, size_t n, void*) { return size * n; }

constexpr std::uint64_t kStopWorker = 2;  // eventfd value that ends a worker (a request is 1)

// A bare libcurl GET with its own easy handle and a fresh connection.
void BM_BareCurlRequest(benchmark::State& state) {
  const std::string url = keep_alive_server().base_url() + "/api/v1/listings/l1";
  for (auto _ : state) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl failed");
    curl_easy_cleanup(easy);
  }
}
BENCHMARK(BM_BareCurlRequest)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor: one kept easy handle, its connection reused from call to call.
void BM_BareCurlReused(benchmark::State& state) {
  const std::string url = keep_alive_server().base_url() + "/api/v1/listings/l1";
  CURL* easy = curl_easy_init();
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
  curl_easy_setopt(easy, CURLOPT_PROXY, "");
  for (auto _ : state)
    if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("curl failed");
  curl_easy_cleanup(easy);
}
BENCHMARK(BM_BareCurlReused)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The floor for any design that keeps sockets off the UI thread: the same kept easy handle
// driven on a thread of its own, each request handed over and its end handed back through
// an eventfd (two thread wake-ups per call more than BM_BareCurlReused).
void BM_BareCurlReusedOnThread(benchmark::State& state) {
  const std::string url = keep_alive_server().base_url() + "/api/v1/listings/l1";
  const int to_worker = ::eventfd(0, EFD_CLOEXEC);
  const int to_caller = ::eventfd(0, EFD_CLOEXEC);
  std::atomic<bool> failed{false};
  std::thread worker([&] {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    for (std::uint64_t n = 0; ::read(to_worker, &n, sizeof n) == sizeof n && n != kStopWorker;) {
      if (curl_easy_perform(easy) != CURLE_OK) failed = true;
      const std::uint64_t one = 1;
      if (::write(to_caller, &one, sizeof one) != sizeof one) failed = true;
    }
    curl_easy_cleanup(easy);
  });
  for (auto _ : state) {
    std::uint64_t n = 1;
    if (::write(to_worker, &n, sizeof n) != sizeof n || ::read(to_caller, &n, sizeof n) != sizeof n)
      failed = true;
  }
  const std::uint64_t stop = kStopWorker;
  if (::write(to_worker, &stop, sizeof stop) != sizeof stop) failed = true;
  worker.join();
  ::close(to_worker);
  ::close(to_caller);
  if (failed) state.SkipWithError("curl failed");
}
BENCHMARK(BM_BareCurlReusedOnThread)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One get_listing from a task, awaited to the end on the UI loop.
void BM_ApiCall(benchmark::State& state) {
  keep_alive_server();
  for (auto _ : state) {
    auto r = platform::async::block_on(quilora::api::get_listing("l1"));
    if (!r) state.SkipWithError(r.error().message.c_str());
  }
}
BENCHMARK(BM_ApiCall)->UseRealTime()->Unit(benchmark::kMicrosecond);

std::chrono::nanoseconds thread_cpu_now() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

// Ticks a 1 ms timer on the UI loop and keeps the longest gap between two ticks, in wall
// time (what a user would feel, inflated when a loaded machine deschedules the thread) and
// in the UI thread's own CPU time (the work that held the loop).
class StallProbe {
 public:
  StallProbe() : last_wall_(Clock::now()), last_cpu_(thread_cpu_now()) {
    source_ = g_timeout_source_new(1);
    g_source_set_callback(source_, &StallProbe::tick, this, nullptr);
    g_source_attach(source_, g_main_context_default());
  }
  ~StallProbe() {
    g_source_destroy(source_);
    g_source_unref(source_);
  }
  Clock::duration longest_wall() const { return longest_wall_; }
  std::chrono::nanoseconds longest_cpu() const { return longest_cpu_; }

 private:
  static gboolean tick(gpointer self_ptr) {
    auto* self = static_cast<StallProbe*>(self_ptr);
    const auto wall = Clock::now();
    const auto cpu = thread_cpu_now();
    self->longest_wall_ = std::max(self->longest_wall_, wall - self->last_wall_);
    self->longest_cpu_ = std::max(self->longest_cpu_, cpu - self->last_cpu_);
    self->last_wall_ = wall;
    self->last_cpu_ = cpu;
    return G_SOURCE_CONTINUE;
  }
  GSource* source_;
  Clock::time_point last_wall_;
  std::chrono::nanoseconds last_cpu_;
  Clock::duration longest_wall_{};
  std::chrono::nanoseconds longest_cpu_{};
};

// The same probe on an idle loop: the machine's own noise, for comparison.
void BM_UiLoopIdle(benchmark::State& state) {
  Clock::duration worst{};
  for (auto _ : state) {
    StallProbe probe;
    platform::async::run_for(100ms);
    worst = std::max(worst, probe.longest_wall());
  }
  state.counters["ui_longest_gap_ms"] = std::chrono::duration<double, std::milli>(worst).count();
}
BENCHMARK(BM_UiLoopIdle)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

// 100 calls in flight at once, spawned from the UI thread as pages do.
void BM_Api100Concurrent(benchmark::State& state) {
  using namespace platform::async;
  keep_alive_server();
  const int calls = static_cast<int>(state.range(0));
  Clock::duration worst_stall{};
  std::chrono::nanoseconds worst_busy{};
  Clock::duration total{};
  int failures = 0;
  for (auto _ : state) {
    const auto started = Clock::now();
    StallProbe probe;
    int done = 0;
    TaskGroup group;
    for (int i = 0; i < calls; ++i)
      group.spawn([](int& done, int& failures) -> Task<void> {
        auto r = co_await quilora::api::get_listing("l1");
        if (!r) {
          if (failures == 0) std::fprintf(stderr, "%s\n", r.error().message.c_str());
          ++failures;
        }
        ++done;
      }(done, failures));
    run_until([&] { return done == calls; }, 30s);
    total += Clock::now() - started;
    worst_stall = std::max(worst_stall, probe.longest_wall());
    worst_busy = std::max(worst_busy, probe.longest_cpu());
  }
  if (failures != 0) state.SkipWithError("some calls failed");
  state.counters["ui_longest_gap_ms"] =
      std::chrono::duration<double, std::milli>(worst_stall).count();
  state.counters["ui_longest_busy_ms"] =
      std::chrono::duration<double, std::milli>(worst_busy).count();
  // Wall time per call with all of them in flight together.
  state.counters["per_call_us"] = std::chrono::duration<double, std::micro>(total).count() /
                                  (static_cast<double>(calls) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Api100Concurrent)->Arg(100)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
