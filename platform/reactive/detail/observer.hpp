#pragma once
// Dependency tracking. An observer (a component's render, an effect, a load run, a memo)
// runs with itself as the current observer; every signal read meanwhile subscribes it.
// A subscription lasts one run: each run starts a new generation, and a write notifies only
// the observers whose subscription is of their current generation.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::reactive::detail {

class Observer : public std::enable_shared_from_this<Observer> {
 public:
  virtual ~Observer() = default;
  // A source read during the current run was written. Called on the UI thread, never
  // re-entrantly for the same write.
  virtual void notify() = 0;

  std::uint64_t generation() const noexcept { return generation_; }
  // Drops every subscription of the previous run.
  void begin_run() noexcept { ++generation_; }

 private:
  std::uint64_t generation_ = 0;
};

// The subscriber list of one signal.
class Source {
 public:
  // Subscribes the current observer, if any.
  void track();
  // Notifies every observer subscribed in its current run, then forgets them all: they
  // subscribe again when they run again.
  void notify();

 private:
  struct Subscription {
    std::weak_ptr<Observer> observer;
    Observer* raw;
    std::uint64_t generation;
  };
  void compact();
  std::vector<Subscription> subs_;
  std::size_t compact_at_ = 16;
};

Observer* current_observer() noexcept;

// Runs a block with `observer` as the current observer (nullptr: untracked).
class ObserverGuard {
 public:
  explicit ObserverGuard(Observer* observer) noexcept;
  ~ObserverGuard();
  ObserverGuard(const ObserverGuard&) = delete;
  ObserverGuard& operator=(const ObserverGuard&) = delete;

 private:
  Observer* previous_;
};

}  // namespace platform::reactive::detail
