#pragma once
// Owners of running tasks. A TaskGroup starts each spawned task at once, frees it when it
// finishes, and destroys every unfinished one when the group goes away (which cancels the
// request or job each is waiting on). Exceptions escaping a spawned task are logged, then
// dropped.

#include <cstddef>
#include <memory>

#include "platform/async/task.hpp"

namespace platform::async {

class TaskGroup {
 public:
  TaskGroup();
  TaskGroup(TaskGroup&&) noexcept;
  TaskGroup& operator=(TaskGroup&&) noexcept;
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;
  ~TaskGroup();

  // Runs the task until its first suspension before returning.
  void spawn(Task<void> task);

  // Destroys every unfinished task now.
  void cancel_all();

  std::size_t size() const noexcept;  // unfinished tasks

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Starts a task that owns itself: it lives until it finishes. Prefer a TaskGroup wherever
// something owns the work.
void spawn(Task<void> task);

}  // namespace platform::async
