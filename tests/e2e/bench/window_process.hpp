#pragma once
// A program under test in its own X server, driven through the test hook's socket.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/e2e/bench/xvfb.hpp"

namespace e2e {

using namespace std::chrono_literals;

struct WindowProcessOptions {
  std::filesystem::path executable = {};
  std::map<std::string, std::string> env = {};  // extra variables (API_URL, ...)
  // Runs before the program starts, given the scratch folder (HOME is its "home", XDG_DATA_HOME
  // its "data", XDG_CONFIG_HOME its "config").
  std::function<void(const std::filesystem::path& scratch)> prepare = {};
};

class WindowProcess {
 public:
  // Starts a fresh Xvfb and the program in it, with a temporary HOME, XDG_DATA_HOME and
  // XDG_CONFIG_HOME (so the desktop's settings and handlers are the test's own).
  explicit WindowProcess(WindowProcessOptions options);
  ~WindowProcess();
  WindowProcess(const WindowProcess&) = delete;
  WindowProcess& operator=(const WindowProcess&) = delete;

  // One hook request; throws std::runtime_error on a timeout, a closed socket or an error answer.
  nlohmann::json request(nlohmann::json request, std::chrono::milliseconds timeout = 30s);

  // Runs `body` as an async function in the page and returns its value.
  nlohmann::json eval(const std::string& body, std::chrono::milliseconds timeout = 30s);
  // Checks the JS expression on every animation frame until it is truthy; false after `timeout`.
  bool wait_until(const std::string& expression, std::chrono::milliseconds timeout = 30s);
  // Waits through a reload for a new document (without the `window.marker` a test set on the old
  // one) where `expression` holds; scripts fail while no page is there. False after `timeout`.
  bool wait_for_new_page(const std::string& expression, std::chrono::milliseconds timeout = 60s);
  // Lets the page paint what it has applied (two animation frames).
  void settle();

  std::string title();
  void snapshot(const std::filesystem::path& png);
  void close();

  std::optional<int> wait_exit(std::chrono::milliseconds timeout);
  pid_t pid() const { return pid_; }
  // When the program was started (just before its fork).
  std::chrono::steady_clock::time_point started() const { return started_; }
  const std::filesystem::path& data_home() const { return data_home_; }
  const std::filesystem::path& config_home() const { return config_home_; }
  // A folder of the test's own, removed with the process.
  const std::filesystem::path& scratch() const { return scratch_; }
  // What the program wrote on stdout and stderr so far.
  std::string output() const;

 private:
  Xvfb xvfb_;
  std::filesystem::path scratch_;
  std::filesystem::path data_home_;
  std::filesystem::path config_home_;
  pid_t pid_ = -1;
  std::chrono::steady_clock::time_point started_;
  int socket_ = -1;
  long long next_id_ = 1;
  std::string buffer_;
};

// Quotes a text as a JS string literal.
std::string js_string(const std::string& text);

}  // namespace e2e
