#pragma once
// A download site on 127.0.0.1 with a port chosen by the system. Register handlers on server(),
// then start(). Handlers that stall wait on stall(), which returns early at shutdown.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

namespace quilora::updater::testing {

class DownloadSite {
 public:
  DownloadSite() : port_(server_.bind_to_any_port("127.0.0.1")) {}
  DownloadSite(const DownloadSite&) = delete;
  DownloadSite& operator=(const DownloadSite&) = delete;
  ~DownloadSite() {
    closing_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::Server& server() { return server_; }
  int port() const { return port_; }
  bool bound() const { return port_ > 0; }
  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  // The listening socket exists since construction, so clients may connect at once.
  void start() {
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }

  void stall(std::chrono::milliseconds limit) const {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!closing_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  httplib::Server server_;
  int port_;
  std::thread thread_;
  std::atomic<bool> closing_{false};
};

}  // namespace quilora::updater::testing
