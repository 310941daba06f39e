#include "platform/http/client.hpp"

#include <sched.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/async/delivery.hpp"
#include "platform/http/transfer_set.hpp"

namespace platform::http {
namespace {

using namespace std::chrono_literals;

// The thread that drives every fetch() in flight.
class AsyncDriver {
 public:
  AsyncDriver() : thread_([this] { run(); }) {}
  ~AsyncDriver() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    transfers_.wakeup();
    thread_.join();
  }

  // The transfer is built on the driver thread too, so the UI thread only queues.
  void submit(Request request, TransferSet::Done done, TransferSet::AbortFlag abort) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back({std::move(request), std::move(done), std::move(abort)});
    }
    transfers_.wakeup();
  }

  void wakeup() { transfers_.wakeup(); }

 private:
  struct Incoming {
    Request request;
    TransferSet::Done done;
    TransferSet::AbortFlag abort;
  };

  void run() {
    Clock::time_point spin_until{};
    for (;;) {
      std::deque<Incoming> batch;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        batch.swap(incoming_);
      }
      for (auto& in : batch) {
        if (in.abort->load(std::memory_order_acquire)) continue;  // gone before it started
        auto created = Transfer::create(std::move(in.request));
        if (!created) {
          in.done(Result(platform::unexpected(std::move(created).error())));
          continue;
        }
        auto done = [this, done = std::move(in.done)](Result r) {
          finished_one_ = true;
          done(std::move(r));
        };
        transfers_.add(std::move(created).value(), std::move(done), std::move(in.abort));
      }
      if (!batch.empty() || std::exchange(finished_one_, false))
        spin_until = Clock::now() + kSpin;
      if (Clock::now() < spin_until) {
        transfers_.step(0ms);
        sched_yield();  // a loaded machine's other threads come first
      } else {
        transfers_.step(transfers_.empty() ? 1000ms : 250ms);
      }
    }
  }

  // After a call starts or ends, the next event (its answer from a nearby server, the next
  // call of a sequence) usually follows within this window. Polling through it instead of
  // sleeping spares two thread wake-ups per call (tens of microseconds each where an idle
  // core must be woken, as on a virtual machine), for at most two such windows of CPU per call.
  using Clock = std::chrono::steady_clock;
  static constexpr auto kSpin = std::chrono::microseconds(100);
  bool finished_one_ = false;  // driver thread only

  std::mutex mutex_;
  std::deque<Incoming> incoming_;
  bool stopping_ = false;
  TransferSet transfers_;  // touched by the driver thread only (wakeup excepted)
  std::thread thread_;
};

AsyncDriver& driver() {
  static AsyncDriver instance;
  return instance;
}

}  // namespace

Result perform(Request request, std::stop_token stop) {
  auto created = Transfer::create(std::move(request));
  if (!created) return Result(platform::unexpected(std::move(created).error()));

  std::optional<Result> outcome;
  auto abort = std::make_shared<std::atomic<bool>>(false);
  TransferSet set;
  set.add(std::move(created).value(), [&outcome](Result r) { outcome.emplace(std::move(r)); }, abort);
  std::stop_callback on_stop(stop, [&] {
    abort->store(true, std::memory_order_release);
    set.wakeup();
  });
  while (!outcome) set.step(1000ms);
  return std::move(*outcome);
}

platform::async::Task<Result> fetch(Request request) {
  using platform::async::Delivery;
  // Named, not a temporary inside co_await: see run_blocking.hpp for the compiler fault.
  auto start = [&request](std::shared_ptr<Delivery<Result>> delivery) {
    auto abort = std::make_shared<std::atomic<bool>>(false);
    delivery->on_cancel([abort] {
      abort->store(true, std::memory_order_release);
      driver().wakeup();
    });
    driver().submit(std::move(request),
                    [delivery](Result r) { delivery->deliver(std::move(r)); }, abort);
  };
  auto awaiter = platform::async::deliver_to_ui<Result>(std::move(start));
  co_return co_await awaiter;
}

}  // namespace platform::http
