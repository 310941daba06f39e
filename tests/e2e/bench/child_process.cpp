/*
 * Starts, waits for, stops and finds child processes for the bench using fork, execve, waitpid and
 * /proc directly. spawn_child builds the child's environment and argument arrays before forking,
 * then rewires descriptors 0, 1, 2 and optionally 3 in the child before exec. wait_child polls the
 * child without blocking until a deadline, and stop_child builds on it to escalate from SIGTERM to
 * SIGKILL. descendants_named reads every /proc/PID/stat once to map parents and command names,
 * then walks each match's ancestors up to `root`.
 */
#include "tests/e2e/bench/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace e2e {

// The child's environment is this process's environment minus `env_removed`, plus `env_overrides`,
// so an override wins even over a removed name. The std::map sorts and dedupes names, and the
// first '=' splits each entry, so "A=b=c" gives A with value "b=c".
pid_t spawn_child(const SpawnOptions& options) {
  if (options.argv.empty()) throw std::runtime_error("spawn_child: no program");
  std::map<std::string, std::string> env;
  for (char** item = environ; *item != nullptr; ++item) {
    const std::string entry(*item);
    const auto eq = entry.find('=');
    if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& name : options.env_removed) env.erase(name);
  for (const auto& [name, value] : options.env_overrides) env[name] = value;

  std::vector<std::string> env_strings;
  for (const auto& [name, value] : env) env_strings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& s : env_strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  // Every string, char* array and path the child needs is built before fork, so the child only
  // uses memory that already exists.
  std::vector<std::string> args = options.argv;
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  const std::string output = options.output_file.empty() ? "/dev/null" : options.output_file;
  const pid_t parent = getpid();

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    // Both descriptors are opened with O_CLOEXEC, so they close at exec while their dup2 copies on
    // 0, 1 and 2 stay open. Output is appended, so earlier writes to the same file are kept.
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || in < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    if (options.fd3 >= 0) {
      // dup2 onto the same number does nothing and would leave close-on-exec set, so a descriptor
      // that is already 3 has that flag cleared instead.
      if (options.fd3 == 3) {
        fcntl(3, F_SETFD, 0);
      } else if (dup2(options.fd3, 3) < 0) {
        _exit(127);
      }
    }
    // Exit code 127 after execve, like the other early exits in the child, shows up in wait_child
    // as an ordinary exit status.
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return pid;
}

// The loop checks without blocking and sleeps 10 ms between tries. A kill by SIGTERM (15) reports
// 143. A waitpid error other than EINTR, for example a pid that is not our child, returns -1
// rather than nullopt.
std::optional<int> wait_child(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    }
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void stop_child(pid_t pid) {
  if (pid <= 0) return;
  // If the signal cannot be sent, the process may already have ended, so it is reaped without
  // waiting.
  if (kill(pid, SIGTERM) != 0) {
    waitpid(pid, nullptr, WNOHANG);
    return;
  }
  // After a 5 s grace period with no exit, SIGKILL is sent and a blocking waitpid collects it.
  if (!wait_child(pid, std::chrono::seconds(5))) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

std::vector<pid_t> descendants_named(pid_t root, const std::string& name) {
  std::map<pid_t, pid_t> parent;
  std::map<pid_t, std::string> comm;
  std::error_code ec;
  // With the error_code overload, a /proc that cannot be read yields no entries instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string id = entry.path().filename();
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name sits in parentheses and may itself hold ')', so the last ')' ends it. The
    // state letter and the parent id follow.
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    // A process that ended during the scan gives an empty stat text and is skipped.
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    std::istringstream rest(text.substr(close + 1));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    parent[std::stoi(id)] = ppid;
    comm[std::stoi(id)] = text.substr(open + 1, close - open - 1);
  }
  std::vector<pid_t> found;
  for (const auto& [pid, ppid] : parent) {
    // Matching is by prefix: with name "Web", a command "WebKitWebProces" matches.
    if (comm[pid].rfind(name, 0) != 0) continue;
    // The walk climbs parent links until it reaches init (1) or a pid whose parent was not
    // recorded (0). It starts at the parent, so `root` itself is never returned.
    for (pid_t up = ppid; up > 1; up = parent.count(up) ? parent[up] : 0) {
      if (up == root) {
        found.push_back(pid);
        break;
      }
    }
  }
  return found;
}

}  // namespace e2e
