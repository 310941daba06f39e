#pragma once
// An HTTP/1.1 server on 127.0.0.1 (port chosen by the system) for tests: each method and
// raw path gets a canned answer, and every request is recorded byte for byte. It speaks
// plain sockets so that it can also misbehave on purpose (stall a body, close without an
// answer), which a regular server library will not do. One request per connection.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/mock_marketplace/scriptable/canned_response.hpp"
#include "tools/mock_marketplace/scriptable/recorded_request.hpp"

namespace quilora::mock {

class ScriptableServer {
 public:
  ScriptableServer();  // listening when it returns; throws std::runtime_error if it can't
  ScriptableServer(const ScriptableServer&) = delete;
  ScriptableServer& operator=(const ScriptableServer&) = delete;
  ~ScriptableServer();  // stops, ends stalled answers, joins every thread

  std::uint16_t port() const { return port_; }
  std::string base_url() const;  // "http://127.0.0.1:<port>"

  // Answer for one method ("*" for any) and raw path (the target before "?").
  void on(std::string method, std::string path, CannedResponse response);
  // Answer when nothing matches (404 with an empty body unless set).
  void otherwise(CannedResponse response);
  // "{prefix}0" redirects to "{prefix}1" ... "{prefix}{hops-1}" to "{prefix}{hops}", which
  // answers `last`. So `hops` redirects are followed before the last answer.
  void redirect_chain(const std::string& prefix, int hops, CannedResponse last, int status = 302);

  // Forgets every answer and recording (a server shared by several tests).
  void reset();

  std::vector<RecordedRequest> requests() const;
  std::size_t request_count() const;
  // Waits (bounded) until at least n requests were recorded.
  bool wait_for_requests(std::size_t n, std::chrono::milliseconds timeout) const;
  // Number of connections that are currently open on the server's side.
  std::size_t open_connections() const;
  bool wait_for_open_connections(std::size_t n, std::chrono::milliseconds timeout) const;

 private:
  void accept_loop();
  void serve(int fd);
  CannedResponse answer_for(const RecordedRequest& request) const;
  bool sleep_unless_stopping(std::chrono::milliseconds d, int fd) const;

  int listen_fd_ = -1;
  std::uint16_t port_ = 0;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, CannedResponse> routes_;
  CannedResponse fallback_ = CannedResponse::empty(404);
  std::vector<RecordedRequest> recorded_;
  std::size_t open_ = 0;

  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::vector<Connection> connections_;  // finished ones are joined by the acceptor
  std::thread acceptor_;
};

}  // namespace quilora::mock
