#pragma once
// sleep_for: suspends a task on the UI loop. Destroying the task removes its timer.

#include <chrono>

#include "platform/async/task.hpp"

namespace platform::async {

Task<void> sleep_for(std::chrono::milliseconds duration);

}  // namespace platform::async
