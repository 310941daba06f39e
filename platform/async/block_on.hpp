#pragma once
// block_on(task): runs a task to completion by pumping the UI loop on the calling thread.
// For tests and tools; the window never blocks its own loop.

#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/async/task.hpp"
#include "platform/async/task_group.hpp"
#include "platform/async/ui_loop.hpp"

namespace platform::async {

template <class T>
T block_on(Task<T> task) {
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
  std::exception_ptr error;
  TaskGroup group;
  group.spawn([](Task<T> t, auto& out, std::exception_ptr& err) -> Task<void> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(t);
        out.emplace(true);
      } else {
        out.emplace(co_await std::move(t));
      }
    } catch (...) {
      err = std::current_exception();
    }
  }(std::move(task), result, error));
  while (!result && !error) {
    run_until_idle();
    if (!result && !error && group.size() != 0) {
      // Only a timer can still wake the task.
      run_until([&] { return result.has_value() || error != nullptr; },
                std::chrono::milliseconds(50));
    } else if (!result && !error) {
      throw std::logic_error("block_on: task ended without a result");
    }
  }
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

}  // namespace platform::async
