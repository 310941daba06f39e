#pragma once
// The small pool of threads that runs blocking jobs (file work, the updater's transfers).

#include <functional>

namespace platform::async {

// Queues a job on the shared pool. Jobs run in FIFO order on one of a few threads.
void submit_to_pool(std::function<void()> job);

}  // namespace platform::async
