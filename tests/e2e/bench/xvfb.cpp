/*
 * Starts a private Xvfb server and reads its display number from the server itself. The write end
 * of a pipe is handed to the child as descriptor 3, named by -displayfd. The parent reads until a
 * full line arrives or a single 30 s deadline runs out. If the spawn fails, the server stays
 * silent or the server exits, the child is stopped and an exception is thrown.
 */
#include "tests/e2e/bench/xvfb.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "tests/e2e/bench/child_process.hpp"

namespace e2e {

Xvfb::Xvfb() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  SpawnOptions options;
  options.argv = {"/usr/bin/Xvfb", "-displayfd", "3", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"};
  options.fd3 = fds[1];
  try {
    pid_ = spawn_child(options);
  } catch (...) {
    close(fds[0]);
    close(fds[1]);
    throw;
  }
  // Drops the parent's copy of the write end so read() sees end-of-file once the server exits,
  // instead of waiting out the deadline.
  close(fds[1]);

  // The server writes its display number and a newline once it accepts connections.
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char chunk[32];
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (text.find('\n') == std::string::npos) {
    stop_child(pid_);
    throw std::runtime_error("Xvfb did not report a display");
  }
  // std::stoi stops at the newline, so "1\n" gives display :1.
  number_ = std::stoi(text);
}

Xvfb::~Xvfb() { stop_child(pid_); }

}  // namespace e2e
