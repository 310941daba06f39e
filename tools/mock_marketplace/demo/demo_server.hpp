#pragma once
// A stateful demo marketplace over HTTP: every endpoint under "/api/v1" over the in-memory demo
// data set, JSON bodies on every answer. Start it in-process on a port of your choice (0: the
// system picks one, readable from port() after start) and stop it when done. Requests are served
// on the server's own threads, one at a time against the data set.
//
//   quilora::mock::DemoMarketplace market;
//   auto port = market.start();          // 127.0.0.1, system-chosen port
//   ... requests to market.base_url() + "/api/v1/listings" ...
//   market.stop();                       // also done by the destructor

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/expected.hpp"
#include "tools/mock_marketplace/demo/demo_data.hpp"

namespace quilora::mock {

// A file of the marketplace's web site, beside the API (see set_downloads).
struct FileReply {
  int status = 200;
  std::string content_type;
  std::shared_ptr<const std::string> body;
};

class DemoMarketplace {
 public:
  explicit DemoMarketplace(const DemoPasswords& passwords = DemoPasswords{});
  ~DemoMarketplace();
  DemoMarketplace(const DemoMarketplace&) = delete;
  DemoMarketplace& operator=(const DemoMarketplace&) = delete;

  // Binds and starts serving; returns the bound port, or an error text when binding fails or the
  // server already runs. Returns once the server accepts connections.
  platform::Expected<int, std::string> start(const std::string& host = "127.0.0.1", int port = 0);

  // Stops serving and waits for the server's threads; the data set is kept. Safe to call twice.
  void stop();

  // Receives one line per answered request ("GET /api/v1/cart -> 401"); set before start().
  void set_request_log(std::function<void(std::string_view line)> log);

  // Answers GET requests whose path starts with "/downloads/" (none: 404); set before start().
  void set_downloads(std::function<std::optional<FileReply>(std::string_view path)> handler);

  bool running() const;
  int port() const;              // 0 before start
  std::string base_url() const;  // "http://HOST:PORT"

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quilora::mock
