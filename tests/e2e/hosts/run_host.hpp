#pragma once
// The program's own start-up with the test hook attached to its window: what the test hosts run.

#include "platform/reactive/element.hpp"

namespace e2e {

// Like the program's main (process conditions, logging, launch, exit) plus the hook on the
// descriptor named by QUILORA_E2E_HOOK_FD. Never returns.
[[noreturn]] void run_host(platform::reactive::Element root);

}  // namespace e2e
