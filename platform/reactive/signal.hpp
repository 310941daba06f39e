#pragma once
// Signal<T>: a cheap, copyable handle on one reactive value. get() reads and subscribes the
// current reader (a render, an effect, a load run or a memo); peek() reads without
// subscribing; set() always notifies, even with an equal value. UI thread only.

#include <concepts>
#include <memory>
#include <utility>

#include "platform/reactive/detail/observer.hpp"

namespace platform::reactive {

template <class T>
class Signal {
 public:
  Signal()
    requires std::default_initializable<T>
      : Signal(T{}) {}
  explicit Signal(T initial) : state_(std::make_shared<State>(std::move(initial))) {}

  T get() const {
    state_->source.track();
    return state_->value;
  }
  T peek() const { return state_->value; }

  // Reads by reference (no copy), subscribing like get().
  template <class F>
  decltype(auto) read(F&& f) const {
    state_->source.track();
    return std::forward<F>(f)(std::as_const(state_->value));
  }

  void set(T value) const {
    state_->value = std::move(value);
    state_->source.notify();
  }

  // Changes the value in place, then notifies.
  template <class F>
  void update(F&& f) const {
    std::forward<F>(f)(state_->value);
    state_->source.notify();
  }

  // Two handles are equal when they name the same signal.
  bool operator==(const Signal& other) const noexcept { return state_ == other.state_; }

 private:
  struct State {
    explicit State(T v) : value(std::move(v)) {}
    T value;
    detail::Source source;
  };
  std::shared_ptr<State> state_;
};

}  // namespace platform::reactive
