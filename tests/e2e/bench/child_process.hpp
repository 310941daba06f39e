#pragma once
// Starting and reaping child processes for the bench, without a shell in between.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct SpawnOptions {
  std::vector<std::string> argv = {};
  std::map<std::string, std::string> env_overrides = {};  // on top of this process's environment
  std::vector<std::string> env_removed = {};
  int fd3 = -1;                  // passed to the child as descriptor 3 when not -1
  std::string output_file = {};  // stdout and stderr; /dev/null when empty
};

// Forks and execs; the child dies with this process (PR_SET_PDEATHSIG). Throws on failure.
pid_t spawn_child(const SpawnOptions& options);

// Waits up to `timeout` for the child to end. Returns its exit status (128 + signal when killed
// by one), or nullopt if it is still running.
std::optional<int> wait_child(pid_t pid, std::chrono::milliseconds timeout);

// SIGTERM, then SIGKILL after a grace period; always reaps.
void stop_child(pid_t pid);

// The processes below `root` in the process tree (its children, theirs, ...) whose command name
// (as /proc shows it) starts with `name`: a window's web processes are "WebKitWebProces".
std::vector<pid_t> descendants_named(pid_t root, const std::string& name);

}  // namespace e2e
