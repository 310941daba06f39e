#pragma once
// Awaitables the test releases by hand, so a load's timing is the test's to choose.

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace reactive_test {

template <class T>
class ManualSource {
 public:
  struct Slot {
    std::coroutine_handle<> waiter;
    std::optional<T> value;
    bool destroyed = false;  // the awaiting frame went away (run abandoned)
  };

  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
    Awaiter(Awaiter&& o) noexcept : slot_(std::move(o.slot_)) {}
    ~Awaiter() {
      if (slot_ && slot_->waiter) {
        slot_->waiter = {};
        slot_->destroyed = true;
      }
    }
    bool await_ready() const noexcept { return slot_->value.has_value(); }
    void await_suspend(std::coroutine_handle<> h) { slot_->waiter = h; }
    T await_resume() { return *slot_->value; }

   private:
    std::shared_ptr<Slot> slot_;
  };

  // Each call is one pending operation, released by index in the order of the calls.
  Awaiter next() {
    slots_.push_back(std::make_shared<Slot>());
    return Awaiter(slots_.back());
  }

  std::size_t started() const { return slots_.size(); }
  bool abandoned(std::size_t i) const { return slots_.at(i)->destroyed; }
  bool waiting(std::size_t i) const { return static_cast<bool>(slots_.at(i)->waiter); }

  // Completes operation i; resumes its task now if it still waits.
  void release(std::size_t i, T value) {
    auto slot = slots_.at(i);
    slot->value = std::move(value);
    if (auto h = std::exchange(slot->waiter, {})) h.resume();
  }

 private:
  std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace reactive_test
