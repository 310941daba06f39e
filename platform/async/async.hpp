#pragma once
// Everything of platform::async in one include.

#include "platform/async/block_on.hpp"
#include "platform/async/delivery.hpp"
#include "platform/async/run_blocking.hpp"
#include "platform/async/sleep.hpp"
#include "platform/async/task.hpp"
#include "platform/async/task_group.hpp"
#include "platform/async/ui_loop.hpp"
#include "platform/async/worker_pool.hpp"
