/*
 * Runs the program under test inside a private Xvfb display and scratch folder, and talks to it
 * over a Unix socket pair. The child sees that socket as descriptor 3. request sends one
 * newline-terminated JSON object with a fresh id and reads lines until the answer with that id
 * arrives, keeping any partial line in buffer_ for the next call. eval, wait_until,
 * wait_for_new_page and settle are layered on request. The destructor closes the socket, waits for
 * or stops the process, and deletes the scratch folder.
 */
#include "tests/e2e/bench/window_process.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/e2e/bench/child_process.hpp"

namespace e2e {

namespace fs = std::filesystem;

WindowProcess::WindowProcess(WindowProcessOptions options) {
  std::string pattern = (fs::temp_directory_path() / "quilora-e2e-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so `pattern` then holds the created folder's name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  scratch_ = pattern;
  data_home_ = scratch_ / "data";
  config_home_ = scratch_ / "config";
  fs::create_directories(data_home_);
  fs::create_directories(config_home_);
  fs::create_directories(scratch_ / "home");
  // prepare runs before the spawn, so files it writes are present when the program first reads its
  // settings.
  if (options.prepare) options.prepare(scratch_);

  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) throw std::runtime_error("socketpair failed");
  SpawnOptions spawn;
  spawn.argv = {options.executable.string()};
  // The child's end goes to descriptor 3; QUILORA_E2E_HOOK_FD below tells the program which number
  // to use.
  spawn.fd3 = pair[1];
  spawn.output_file = (scratch_ / "output.log").string();
  spawn.env_overrides = {
      {"DISPLAY", xvfb_.display()},
      {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
      {"NO_AT_BRIDGE", "1"},
      {"HOME", (scratch_ / "home").string()},
      {"XDG_DATA_HOME", data_home_.string()},
      {"XDG_CONFIG_HOME", config_home_.string()},
      {"QUILORA_E2E_HOOK_FD", "3"},
  };
  // Local networking only: anything not on this machine goes to a closed local port (so not even
  // a name lookup leaves, e.g. for the update check's download site).
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    spawn.env_overrides[name] = "http://127.0.0.1:9";
  }
  for (const char* name : {"no_proxy", "NO_PROXY"}) spawn.env_overrides[name] = "127.0.0.1,localhost";
  spawn.env_removed = {"WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "QUILORA_AUTO_UPDATE"};
  // The caller's variables are applied last, so they override the defaults above, including HOME
  // and the proxy settings.
  for (auto& [name, value] : options.env) spawn.env_overrides[name] = value;
  try {
    started_ = std::chrono::steady_clock::now();
    pid_ = spawn_child(spawn);
  } catch (...) {
    ::close(pair[0]);
    ::close(pair[1]);
    throw;
  }
  ::close(pair[1]);
  socket_ = pair[0];
}

WindowProcess::~WindowProcess() {
  if (socket_ >= 0) ::close(socket_);
  // Closing the socket asks the host to close its window; give it a moment before forcing it.
  if (pid_ > 0 && !wait_child(pid_, 10s)) stop_child(pid_);
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing if removal fails.
  fs::remove_all(scratch_, ec);
}

nlohmann::json WindowProcess::request(nlohmann::json request, std::chrono::milliseconds timeout) {
  // Ids start at 1 and only grow, so an answer to an earlier request that timed out cannot be
  // taken for this one.
  const long long id = next_id_++;
  request["id"] = id;
  const std::string line = request.dump() + "\n";
  for (std::size_t sent = 0; sent < line.size();) {
    // MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising SIGPIPE.
    const ssize_t n = send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the program is gone\n" + output());
    sent += static_cast<std::size_t>(n);
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    for (std::size_t end; (end = buffer_.find('\n')) != std::string::npos;) {
      const auto answer = nlohmann::json::parse(buffer_.substr(0, end));
      buffer_.erase(0, end + 1);
      // Answers with other ids are stale and are dropped. A missing id reads as 0, which never
      // matches.
      if (answer.value("id", 0LL) != id) continue;
      if (!answer.value("ok", false)) {
        throw std::runtime_error("hook request failed: " + answer.value("error", std::string("?")));
      }
      return answer.value("value", nlohmann::json());
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{socket_, POLLIN, 0};
    // Zero or negative time left, or a poll that expires, ends the wait with the request text and
    // the program's output in the error.
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
      throw std::runtime_error("no answer to " + request.dump() + "\n" + output());
    }
    char chunk[65536];
    const ssize_t n = read(socket_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("the program closed the hook\n" + output());
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

nlohmann::json WindowProcess::eval(const std::string& body, std::chrono::milliseconds timeout) {
  return request({{"op", "eval"}, {"body", body}}, timeout);
}

bool WindowProcess::wait_until(const std::string& expression, std::chrono::milliseconds timeout) {
  // The loop waits for whichever comes first, the next animation frame or 50 ms, so it keeps
  // checking even when no frame is painted. An expression that throws counts as not yet true.
  const std::string body =
      "const deadline = performance.now() + " + std::to_string(timeout.count()) +
      ";\n"
      "for (;;) {\n"
      "  try { if (" + expression + ") return true; } catch (e) {}\n"
      "  if (performance.now() > deadline) return false;\n"
      "  await new Promise(r => { requestAnimationFrame(r); setTimeout(r, 50); });\n"
      "}";
  // The hook request gets 15 s more than the page loop, so the page returns false before the
  // request times out. A 30 s wait allows 45 s.
  return eval(body, timeout + 15s).get<bool>();
}

bool WindowProcess::wait_for_new_page(const std::string& expression, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    try {
      // Each try lasts 1 s. Errors while the page is being replaced are swallowed and retried
      // after 100 ms until the overall deadline.
      if (wait_until("window.marker === undefined && (" + expression + ")", 1s)) return true;
    } catch (const std::runtime_error&) {
      std::this_thread::sleep_for(100ms);
    }
  }
  return false;
}

void WindowProcess::settle() {
  eval("await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))); return null;");
}

std::string WindowProcess::title() { return request({{"op", "title"}}).get<std::string>(); }

void WindowProcess::snapshot(const fs::path& png) { request({{"op", "snapshot"}, {"path", png.string()}}); }

void WindowProcess::close() { request({{"op", "close"}}); }

std::optional<int> WindowProcess::wait_exit(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return std::nullopt;
  auto status = wait_child(pid_, timeout);
  // Once the child is reaped its pid is cleared, so the destructor does not wait on or signal a
  // pid that may have been reused.
  if (status) pid_ = -1;
  return status;
}

std::string WindowProcess::output() const {
  std::ifstream in(scratch_ / "output.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A JSON string literal is also a valid JS literal: a"b becomes "a\"b" with its quotes.
std::string js_string(const std::string& text) { return nlohmann::json(text).dump(); }

}  // namespace e2e
