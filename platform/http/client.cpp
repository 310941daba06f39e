#include "platform/http/client.hpp"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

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
    // The two buffers trade places at each turn, so queueing allocates nothing once both
    // have grown.
    std::vector<Incoming> batch;
    for (;;) {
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
        transfers_.add(std::move(created).value(), std::move(in.done), std::move(in.abort));
      }
      batch.clear();
      transfers_.step(transfers_.empty() ? 1000ms : 250ms);
    }
  }

  std::mutex mutex_;
  std::vector<Incoming> incoming_;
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
