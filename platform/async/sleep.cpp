/*
 * Suspends a task for a given duration by attaching a one-shot GLib timeout source to the default
 * main context. The source's callback resumes the waiting coroutine. If the awaiter dies first,
 * its destructor detaches and releases the source so the callback never fires.
 */
#include "platform/async/sleep.hpp"

#include <glib.h>

#include <coroutine>

namespace platform::async {
namespace {

class TimerAwaiter {
 public:
  explicit TimerAwaiter(std::chrono::milliseconds d) : duration_(d) {}
  TimerAwaiter(const TimerAwaiter&) = delete;
  TimerAwaiter& operator=(const TimerAwaiter&) = delete;
  ~TimerAwaiter() {
    if (source_) {
      g_source_destroy(source_);
      g_source_unref(source_);
    }
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiter) {
    waiter_ = waiter;
    // A negative duration is clamped to zero so the cast to guint cannot wrap; -5ms becomes an
    // immediately due timer.
    const auto ms = duration_.count() < 0 ? 0 : duration_.count();
    source_ = g_timeout_source_new(static_cast<guint>(ms));
    g_source_set_callback(source_, fire, this, nullptr);
    g_source_attach(source_, g_main_context_default());
  }
  void await_resume() const noexcept {}

 private:
  static gboolean fire(gpointer data) {
    auto* self = static_cast<TimerAwaiter*>(data);
    // The context keeps its own reference while dispatching; after resume() this awaiter
    // may already be gone, so nothing below touches it.
    g_source_unref(self->source_);
    // Clearing source_ before resuming means that if the destructor runs during resume() it
    // neither destroys nor unrefs this source again.
    self->source_ = nullptr;
    self->waiter_.resume();
    return G_SOURCE_REMOVE;
  }

  std::chrono::milliseconds duration_;
  std::coroutine_handle<> waiter_;
  GSource* source_ = nullptr;
};

}  // namespace

Task<void> sleep_for(std::chrono::milliseconds duration) { co_await TimerAwaiter(duration); }

}  // namespace platform::async
