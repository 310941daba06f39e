#pragma once
// How much memory a process under test holds, as /proc says.

#include <sys/types.h>

#include <optional>

namespace e2e {

// VmRSS from /proc/PID/status, in KiB; nullopt once the process is gone.
std::optional<long> resident_kib(pid_t pid);

}  // namespace e2e
