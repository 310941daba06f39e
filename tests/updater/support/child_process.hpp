/*
 * Gives tests small file helpers, a temporary folder that removes itself, and a way to launch a
 * program. run_child copies the parent's environment into a sorted map and applies the overrides
 * from ChildOptions::env. It then hands flat NAME=value and argv arrays to posix_spawn, whose file
 * actions send descriptors 1 and 2 to child.out and child.err under output_dir. Afterwards it
 * polls waitpid every 10 ms until the child ends or the limit passes, killing it on expiry, and
 * reads both files back into the ChildResult.
 */
#pragma once
// Runs a program as a child process with a chosen environment and working directory, its
// standard output and error captured in files, and waits a bounded time for it.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace quilora::updater::testing {

inline std::string read_file(const std::filesystem::path& path) {
  // Binary mode returns the bytes as written, with CR/LF and NUL bytes unchanged, and the whole
  // stream buffer is copied in one step.
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

inline void write_file(const std::filesystem::path& path, std::string_view content) {
  // The unnamed stream truncates any existing file and is flushed and closed at the end of this
  // statement, so the content is on disk when write_file returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Waits until `path` exists, for at most `limit`.
inline bool wait_for_file(const std::filesystem::path& path, std::chrono::milliseconds limit) {
  // Existence is tested before the deadline, so a file already present returns true even with a
  // zero limit; otherwise the path is polled every 10 ms.
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    // mkdtemp rewrites the six X characters in place with a unique suffix, so the buffer must be a
    // mutable std::string.
    std::string pattern = (std::filesystem::temp_directory_path() / "quilora-test-XXXXXX").string();
    // Failure aborts the process instead of leaving a TempDir with no folder behind it.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    // canonical makes path() absolute with symlinks resolved.
    path_ = std::filesystem::canonical(pattern);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    // Errors are ignored so the destructor never throws; a folder that cannot be removed is left
    // behind.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

struct ChildResult {
  int exit_code = -1;  // -1 when it did not exit normally in time
  std::string out;
  std::string err;
};

struct ChildOptions {
  std::vector<std::string> args;                          // argv[0] first
  std::map<std::string, std::optional<std::string>> env;  // nullopt removes a variable
  std::filesystem::path cwd;
  std::filesystem::path output_dir;  // where stdout and stderr are captured
  std::chrono::milliseconds limit = std::chrono::seconds(60);
};

inline ChildResult run_child(const std::string& program, const ChildOptions& options) {
  std::map<std::string, std::string> env;
  // Each environ entry is NAME=value; entries without '=' are dropped, and for a repeated name the
  // later value overwrites the earlier.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::size_t eq = text.find('=');
    if (eq != std::string::npos) env[text.substr(0, eq)] = text.substr(eq + 1);
  }
  // Overrides apply after the copy: a value replaces or adds the variable, nullopt erases it, and
  // erasing an absent name does nothing.
  for (const auto& [name, value] : options.env) {
    if (value) {
      env[name] = *value;
    } else {
      env.erase(name);
    }
  }
  // env_text owns the strings that envp points into, so it must outlive the posix_spawn call; the
  // trailing nullptr ends the array as exec requires.
  std::vector<std::string> env_text;
  for (const auto& [name, value] : env) env_text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& text : env_text) envp.push_back(text.data());
  envp.push_back(nullptr);
  // The copy lets argv hold mutable char* into strings this function owns, leaving options.args
  // untouched.
  std::vector<std::string> args = options.args;
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const auto out_path = options.output_dir / "child.out";
  const auto err_path = options.output_dir / "child.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the order added, so both opens happen before the chdir below and a
  // relative output_dir is resolved against this process's working directory, not cwd.
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  // An empty cwd leaves the child in the parent's working directory.
  if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());

  ChildResult result;
  pid_t pid = 0;
  // program is used as a path as given, with no PATH search; argv[0] comes separately from
  // options.args.
  const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // A spawn failure returns exit_code -1 with empty out and err, without reading any file.
  if (rc != 0) return result;

  const auto until = std::chrono::steady_clock::now() + options.limit;
  int status = 0;
  for (;;) {
    // WNOHANG makes waitpid return 0 while the child still runs, so the deadline is checked
    // between 10 ms sleeps.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      // The blocking waitpid above reaps the killed child; the sentinel -1 then keeps exit_code at
      // -1.
      status = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A child ended by a signal is not WIFEXITED and also keeps -1; a child calling exit(3) gives
  // exit_code 3.
  if (status != -1 && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  // The files are read even after a timeout, so a killed child's partial output is still returned.
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  return result;
}

}  // namespace quilora::updater::testing
