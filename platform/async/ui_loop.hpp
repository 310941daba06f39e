#pragma once
// The UI thread's event loop: GLib's default main context. Everything a task touches after
// a wake-up happens there; other threads reach it only through post().

#include <chrono>
#include <cstddef>
#include <functional>

namespace platform::async {

// Runs fn on the UI thread, after the caller returns. Safe from any thread; FIFO.
void post(std::function<void()> fn);

// Work started on another thread whose completion will be posted back (a blocking job, an
// HTTP transfer). While any exists, run_until_idle() waits instead of returning.
class OutstandingWork {
 public:
  OutstandingWork();
  OutstandingWork(OutstandingWork&& other) noexcept;
  OutstandingWork& operator=(OutstandingWork&& other) noexcept;
  OutstandingWork(const OutstandingWork&) = delete;
  OutstandingWork& operator=(const OutstandingWork&) = delete;
  ~OutstandingWork();

  void finish() noexcept;  // idempotent; the destructor calls it

 private:
  bool active_ = true;
};

std::size_t outstanding_work_count() noexcept;

// Pumps the UI context until no source is ready and no outstanding work remains. Timers
// that are not yet due do not count: a sleeping task is idle.
void run_until_idle();

// Pumps the UI context until pred() holds or the timeout passes; returns pred().
bool run_until(const std::function<bool()>& pred, std::chrono::milliseconds timeout);

// Pumps the UI context for the given time (lets due timers fire).
void run_for(std::chrono::milliseconds duration);

}  // namespace platform::async
