/*
 * Runs a loopback HTTP server whose answers a test scripts and whose requests it can inspect. One
 * acceptor thread takes connections and starts one thread per connection. serve reads one request,
 * records it, picks its answer through answer_for, then delays, holds, stalls or closes as that
 * answer says. mutex_ guards the routes, recordings, open count and stopping_, and changed_ wakes
 * the waiting test methods. Every socket wait rechecks stopping_ at least every 50 ms, which lets
 * the destructor end stalled answers and join each thread.
 */
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "platform/http/reason_phrase.hpp"

namespace quilora::mock {
namespace {

using namespace std::chrono_literals;
// A head above 1 MiB or a declared body above 64 MiB drops the connection without an answer.
constexpr std::size_t kMaxHead = 1 << 20;
constexpr std::size_t kMaxBody = 64 << 20;
constexpr auto kReadLimit = 10s;  // a client that never finishes its request is dropped

// Only the white space between the colon and the value goes; the value stays as sent.
std::string_view trim_leading(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of SIGPIPE. After a
    // partial send, the loop continues with the rest.
    const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Parses a request head; false if it is not HTTP.
bool parse_head(std::string_view head, RecordedRequest& out) {
  const auto line_end = head.find("\r\n");
  std::string_view line = head.substr(0, line_end);
  const auto sp1 = line.find(' ');
  const auto sp2 = line.rfind(' ');
  // The request line splits at its first and last space, so "GET /a?b HTTP/1.1" gives GET, "/a?b"
  // and HTTP/1.1. A line with one space or none is not HTTP.
  if (sp1 == std::string_view::npos || sp2 == sp1) return false;
  out.method = std::string(line.substr(0, sp1));
  out.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
  out.version = std::string(line.substr(sp2 + 1));
  std::string_view rest = line_end == std::string_view::npos ? "" : head.substr(line_end + 2);
  while (!rest.empty()) {
    const auto end = rest.find("\r\n");
    std::string_view h = rest.substr(0, end);
    rest = end == std::string_view::npos ? "" : rest.substr(end + 2);
    const auto colon = h.find(':');
    if (colon == std::string_view::npos) continue;
    out.headers.emplace_back(std::string(h.substr(0, colon)), std::string(trim_leading(h.substr(colon + 1))));
  }
  return true;
}

}  // namespace

ScriptableServer::ScriptableServer() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("mock server: socket failed");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname then reads back.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_fd_, 256) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(listen_fd_);
    throw std::runtime_error("mock server: bind/listen failed");
  }
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { accept_loop(); });
}

ScriptableServer::~ScriptableServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // The acceptor is joined first so that no connection is added while the others are being joined.
  // Once stopping_ is set, every serve thread's waits end soon after.
  acceptor_.join();
  for (auto& c : connections_) c.thread.join();
  ::close(listen_fd_);
}

std::string ScriptableServer::base_url() const {
  return "http://127.0.0.1:" + std::to_string(port_);
}

void ScriptableServer::on(std::string method, std::string path, CannedResponse response) {
  std::lock_guard lock(mutex_);
  // A second answer for the same method and path replaces the first.
  routes_.insert_or_assign({std::move(method), std::move(path)}, std::move(response));
}

void ScriptableServer::otherwise(CannedResponse response) {
  std::lock_guard lock(mutex_);
  fallback_ = std::move(response);
}

void ScriptableServer::redirect_chain(const std::string& prefix, int hops, CannedResponse last,
                                      int status) {
  // For example, prefix "/r" with hops 2 registers "/r0" to "/r1", "/r1" to "/r2", and "/r2"
  // answering `last`, all for any method.
  for (int i = 0; i < hops; ++i)
    on("*", prefix + std::to_string(i),
       CannedResponse::redirect(status, prefix + std::to_string(i + 1)));
  on("*", prefix + std::to_string(hops), std::move(last));
}

void ScriptableServer::reset() {
  std::lock_guard lock(mutex_);
  routes_.clear();
  // Open connections and their threads are left alone, and only the script and the recordings
  // reset.
  fallback_ = CannedResponse::empty(404);
  recorded_.clear();
}

std::vector<RecordedRequest> ScriptableServer::requests() const {
  std::lock_guard lock(mutex_);
  return recorded_;
}

std::size_t ScriptableServer::request_count() const {
  std::lock_guard lock(mutex_);
  return recorded_.size();
}

bool ScriptableServer::wait_for_requests(std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Woken by each recording. Returns false if the count is still short when the timeout ends.
  return changed_.wait_for(lock, timeout, [&] { return recorded_.size() >= n; });
}

std::size_t ScriptableServer::open_connections() const {
  std::lock_guard lock(mutex_);
  return open_;
}

bool ScriptableServer::wait_for_open_connections(std::size_t n,
                                                 std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  // Needs exactly n open connections, not at least n.
  return changed_.wait_for(lock, timeout, [&] { return open_ == n; });
}

CannedResponse ScriptableServer::answer_for(const RecordedRequest& request) const {
  std::lock_guard lock(mutex_);
  const std::string path = request.path();
  // An exact method beats "*", and the query never takes part in matching. The answer is returned
  // as a copy, so a later on() does not change one already being sent.
  if (auto it = routes_.find({request.method, path}); it != routes_.end()) return it->second;
  if (auto it = routes_.find({"*", path}); it != routes_.end()) return it->second;
  return fallback_;
}

void ScriptableServer::accept_loop() {
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::lock_guard lock(mutex_);
    // The connection is counted under the same lock that adds its thread, before serve can reach
    // its done step.
    ++open_;
    // Threads whose flag is set have already left serve, so joining them here is brief, and it
    // keeps the list from growing.
    std::erase_if(connections_, [](Connection& c) {
      if (!c.finished->load()) return false;
      c.thread.join();
      return true;
    });
    // The flag is shared because the thread keeps it while the Connection holding it may be moved
    // inside the vector.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    connections_.push_back({std::thread([this, fd, finished] {
                              serve(fd);
                              finished->store(true);
                            }),
                            finished});
  }
}

// Waits up to d, returning false early when the server stops or the peer goes away.
bool ScriptableServer::sleep_unless_stopping(std::chrono::milliseconds d, int fd) const {
  const auto until = std::chrono::steady_clock::now() + d;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left <= 0ms) return true;
    pollfd p{fd, POLLIN, 0};
    // Polls in steps of at most 50 ms so that stopping_ is rechecked.
    if (::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50))) > 0) {
      char byte;
      if (::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0) return false;  // peer closed
      if (p.revents & (POLLHUP | POLLERR)) return false;
      std::this_thread::sleep_for(5ms);  // unexpected bytes: keep waiting without spinning
    }
  }
}

void ScriptableServer::serve(int fd) {
  // Every exit from serve goes through done, so open_ falls once per accepted connection and
  // waiters are woken.
  auto done = [this, fd] {
    ::close(fd);
    {
      std::lock_guard lock(mutex_);
      --open_;
    }
    changed_.notify_all();
  };

  std::string data;
  const auto give_up = std::chrono::steady_clock::now() + kReadLimit;
  auto read_more = [&]() -> bool {
    for (;;) {
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
      }
      if (std::chrono::steady_clock::now() > give_up) return false;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buf[16384];
      // Returns after one successful recv, and callers loop until they have enough.
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      data.append(buf, static_cast<std::size_t>(n));
      return true;
    }
  };

  std::size_t head_end;
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
    // Size is checked before each read, so a head can exceed 1 MiB by up to one read before it is
    // refused.
    if (data.size() > kMaxHead || !read_more()) return done();
  }
  RecordedRequest request;
  if (!parse_head(std::string_view(data).substr(0, head_end), request)) return done();
  std::size_t length = 0;
  // A missing or non-numeric Content-Length counts as 0, and any bytes after the body are ignored.
  if (auto cl = request.header("content-length")) length = std::strtoull(cl->c_str(), nullptr, 10);
  if (length > kMaxBody) return done();
  const std::size_t body_start = head_end + 4;
  while (data.size() < body_start + length)
    if (!read_more()) return done();
  request.body = data.substr(body_start, length);

  // The request is recorded after its answer is chosen and before any delay, gate or early close,
  // so a test sees it even while the answer is held.
  const CannedResponse answer = answer_for(request);
  {
    std::lock_guard lock(mutex_);
    recorded_.push_back(request);
  }
  changed_.notify_all();

  if (answer.mode == CannedResponse::Mode::CloseEarly) return done();
  if (answer.delay > 0ms && !sleep_unless_stopping(answer.delay, fd)) return done();
  while (answer.gate && !answer.gate->is_open()) {
    if (!sleep_unless_stopping(10ms, fd)) return done();
  }

  const auto reason = platform::http::reason_phrase(answer.status).value_or("Unknown");
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + std::string(reason) + "\r\n";
  for (const auto& [n, v] : answer.headers) head += n + ": " + v + "\r\n";
  // StallBody declares 1024 bytes more than it sends, so the client keeps waiting for the rest of
  // a body that never comes.
  const std::size_t declared =
      answer.body.size() + (answer.mode == CannedResponse::Mode::StallBody ? 1024 : 0);
  head += "Content-Length: " + std::to_string(declared) + "\r\nConnection: close\r\n\r\n";
  if (!send_all(fd, head + answer.body)) return done();
  if (answer.mode == CannedResponse::Mode::StallBody) {
    // Hold the connection open until the client gives up or the server stops.
    sleep_unless_stopping(std::chrono::hours(1), fd);
  } else {
    ::shutdown(fd, SHUT_WR);
    sleep_unless_stopping(1s, fd);  // let the client read to the end and close first
  }
  done();
}

}  // namespace quilora::mock
