/*
 * Runs queued jobs on a fixed set of threads created at the first submission, taking them FIFO
 * from a mutex-guarded deque and waking one idle worker per submit.
 */
#include "platform/async/worker_pool.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::async {
namespace {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads) {
    for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      // Jobs not yet started are dropped, and workers exit at their next check. The destructor
      // therefore waits only for jobs already running.
      queue_.clear();
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
  }

  void submit(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      job();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

WorkerPool& pool() {
  // For example, a hardware concurrency of 8 gives 4 threads, and 0 (unknown) gives 2.
  static WorkerPool instance(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
  return instance;
}

}  // namespace

void submit_to_pool(std::function<void()> job) { pool().submit(std::move(job)); }

}  // namespace platform::async
