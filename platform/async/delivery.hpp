#pragma once
// The bridge from other threads back into a coroutine on the UI thread.
//
//   T value = co_await deliver_to_ui<T>([](std::shared_ptr<Delivery<T>> d) {
//     start_work_elsewhere([d] { d->deliver(compute()); });
//   });
//
// The start function runs on the UI thread while the coroutine is suspended. The producer
// calls deliver() exactly once, from any thread. If the awaiting frame is destroyed first,
// cancelled() turns true, the on-cancel hook runs, and the value is dropped on arrival:
// nothing ever reaches a destroyed frame.

#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/async/ui_loop.hpp"

namespace platform::async {

template <class T>
class Delivery : public std::enable_shared_from_this<Delivery<T>> {
 public:
  explicit Delivery(std::coroutine_handle<> waiter) : waiter_(waiter) {}

  // True once the awaiting task is gone; producers may stop early.
  bool cancelled() const noexcept { return cancelled_.load(std::memory_order_acquire); }

  // Set by the start function (on the UI thread, before returning). Runs on the UI thread
  // when the awaiting task is destroyed; must be safe against the producer's own thread.
  void on_cancel(std::function<void()> hook) { cancel_hook_ = std::move(hook); }

  void deliver(T value) {
    value_.emplace(std::move(value));
    post([self = this->shared_from_this()] { self->resume_on_ui(); });
  }

  // UI thread only.
  void cancel() {
    if (resumed_ || cancelled_.exchange(true, std::memory_order_acq_rel)) return;
    if (cancel_hook_) std::exchange(cancel_hook_, {})();
  }
  T take() { return std::move(*value_); }

 private:
  void resume_on_ui() {
    OutstandingWork done = std::move(work_);
    if (cancelled()) return;
    resumed_ = true;
    cancel_hook_ = {};
    waiter_.resume();
  }

  std::coroutine_handle<> waiter_;
  OutstandingWork work_;
  std::atomic<bool> cancelled_{false};
  bool resumed_ = false;
  std::function<void()> cancel_hook_;
  std::optional<T> value_;
};

template <class T, class Start>
class DeliveryAwaiter {
 public:
  explicit DeliveryAwaiter(Start start) : start_(std::move(start)) {}
  DeliveryAwaiter(DeliveryAwaiter&&) = default;
  DeliveryAwaiter(const DeliveryAwaiter&) = delete;
  ~DeliveryAwaiter() {
    if (state_) state_->cancel();
  }

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiter) {
    state_ = std::make_shared<Delivery<T>>(waiter);
    start_(state_);
  }
  T await_resume() { return state_->take(); }

 private:
  Start start_;
  std::shared_ptr<Delivery<T>> state_;
};

template <class T, class Start>
DeliveryAwaiter<T, Start> deliver_to_ui(Start start) {
  return DeliveryAwaiter<T, Start>(std::move(start));
}

}  // namespace platform::async
