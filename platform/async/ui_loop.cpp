#include "platform/async/ui_loop.hpp"

#include <glib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <utility>

#include "platform/log/log.hpp"

namespace platform::async {
namespace {

std::atomic<std::size_t> g_outstanding{0};

// Posted jobs wait in one queue, drained by one source that lives for the process. Posters
// wake the UI thread through the source's own eventfd, never through GLib's context lock:
// attaching a fresh source per post held that lock while signalling, so the woken UI thread
// went straight back to sleep on it. The queue's own mutex orders a job's creation before
// its run. The source may be dispatched again from a loop a job runs: GLib would otherwise
// take its descriptor out of the poll set around every dispatch and put it back, each time
// waking the loop for one more empty turn (and a nested loop would never see a post).
struct PostQueue {
  std::mutex mutex;
  std::deque<std::function<void()>> jobs;
  bool signalled = false;  // the eventfd holds a wake-up the UI thread has not taken yet
  int wake_fd = -1;
};

gboolean drain_posted(GSource*, GSourceFunc, gpointer);

GSourceFuncs posted_source_funcs = {nullptr, nullptr, drain_posted, nullptr, nullptr, nullptr};

// Never destroyed: threads that outlive main's statics (the HTTP driver while it shuts
// down) may still post.
PostQueue& post_queue() {
  alignas(PostQueue) static unsigned char storage[sizeof(PostQueue)];
  static PostQueue* queue = [] {
    auto* q = ::new (storage) PostQueue();
    q->wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (q->wake_fd < 0) {
      platform::log::target("platform::async")->critical("eventfd failed: {}", std::strerror(errno));
      std::abort();
    }
    GSource* source = g_source_new(&posted_source_funcs, sizeof(GSource));
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_can_recurse(source, TRUE);
    g_source_add_unix_fd(source, q->wake_fd, G_IO_IN);
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
    return q;
  }();
  return *queue;
}

gboolean drain_posted(GSource*, GSourceFunc, gpointer) {
  auto& q = post_queue();
  // Taken before the flag is cleared: a post after that signals again.
  std::uint64_t count = 0;
  while (::read(q.wake_fd, &count, sizeof count) < 0 && errno == EINTR) {
  }
  std::size_t waiting = 0;
  {
    std::lock_guard lock(q.mutex);
    q.signalled = false;
    waiting = q.jobs.size();
  }
  // One job at a time off the shared queue, so that a loop run inside a job goes on in
  // order; jobs posted meanwhile wait for the next dispatch.
  for (; waiting > 0; --waiting) {
    std::function<void()> job;
    {
      std::lock_guard lock(q.mutex);
      if (q.jobs.empty()) break;  // a nested dispatch ran them
      job = std::move(q.jobs.front());
      q.jobs.pop_front();
    }
    try {
      job();
    } catch (const std::exception& e) {
      platform::log::target("platform::async")->error("exception escaped a job posted to the UI thread: {}", e.what());
    } catch (...) {
      platform::log::target("platform::async")->error("exception escaped a job posted to the UI thread");
    }
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

void post(std::function<void()> fn) {
  auto& q = post_queue();
  {
    std::lock_guard lock(q.mutex);
    q.jobs.push_back(std::move(fn));
    if (q.signalled) return;
    q.signalled = true;
  }
  const std::uint64_t one = 1;
  while (::write(q.wake_fd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

OutstandingWork::OutstandingWork() { g_outstanding.fetch_add(1, std::memory_order_acq_rel); }

OutstandingWork::OutstandingWork(OutstandingWork&& other) noexcept
    : active_(std::exchange(other.active_, false)) {}

OutstandingWork& OutstandingWork::operator=(OutstandingWork&& other) noexcept {
  if (this != &other) {
    finish();
    active_ = std::exchange(other.active_, false);
  }
  return *this;
}

OutstandingWork::~OutstandingWork() { finish(); }

void OutstandingWork::finish() noexcept {
  if (!std::exchange(active_, false)) return;
  // Work may end off the UI thread without a post; wake run_until_idle's wait to recheck.
  if (g_outstanding.fetch_sub(1, std::memory_order_acq_rel) == 1 &&
      !g_main_context_is_owner(g_main_context_default()))
    g_main_context_wakeup(g_main_context_default());
}

std::size_t outstanding_work_count() noexcept {
  return g_outstanding.load(std::memory_order_acquire);
}

void run_until_idle() {
  GMainContext* ctx = g_main_context_default();
  for (;;) {
    while (g_main_context_iteration(ctx, FALSE)) {
    }
    if (outstanding_work_count() == 0) {
      if (!g_main_context_pending(ctx)) return;
      continue;
    }
    // Outstanding work always ends with a post, which wakes this wait.
    g_main_context_iteration(ctx, TRUE);
  }
}

namespace {
gboolean wake_only(gpointer) { return G_SOURCE_REMOVE; }
}  // namespace

bool run_until(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  GMainContext* ctx = g_main_context_default();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return pred();
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    // A timer bounds the blocking wait so the deadline is honoured.
    GSource* timer = g_timeout_source_new(static_cast<guint>(left.count()));
    g_source_set_callback(timer, wake_only, nullptr, nullptr);
    g_source_attach(timer, ctx);
    g_main_context_iteration(ctx, TRUE);
    g_source_destroy(timer);
    g_source_unref(timer);
  }
  return true;
}

void run_for(std::chrono::milliseconds duration) {
  run_until([] { return false; }, duration);
}

}  // namespace platform::async
