#include "tools/mock_marketplace/demo/demo_server.hpp"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "tools/mock_marketplace/demo/routes.hpp"

namespace quilora::mock {

using demo::MarketData;
using demo::Reply;

namespace {

constexpr std::size_t kMaxBodyBytes = 1 << 20;
constexpr auto kStartTimeout = std::chrono::seconds(10);

const char* reason_text(int status) {
  switch (status) {
    case 400: return "bad request";
    case 401: return "authentication required";
    case 403: return "forbidden";
    case 404: return "not found";
    case 405: return "method not allowed";
    case 413: return "request body too large";
    case 414: return "request target too long";
    default: return status >= 500 ? "internal server error" : "request failed";
  }
}

// The library listens with a backlog of 5, so a burst of parallel connects (a page loading three
// things at once, several test threads) overflows it and a SYN waits a second for its retry.
// Listening again on the bound socket widens the queue.
class HttpServer : public httplib::Server {
 public:
  void widen_backlog() { ::listen(svr_sock_, SOMAXCONN); }
};

void write_reply(httplib::Response& res, const Reply& reply) {
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  res.set_content(reply.body.dump(), "application/json");
}

}  // namespace

struct DemoMarketplace::Impl {
  std::mutex data_mutex;
  MarketData data;

  std::unique_ptr<HttpServer> server;
  std::thread thread;
  std::atomic<bool> listen_returned{false};
  std::string host;
  int port = 0;
  std::function<void(std::string_view)> request_log;
  std::function<std::optional<FileReply>(std::string_view)> downloads;

  void handle(const httplib::Request& req, httplib::Response& res) {
    Reply reply;
    {
      std::lock_guard lock(data_mutex);
      reply = demo::dispatch(data, demo::Request{req.method, req.target, req.get_header_value("Authorization"),
                                     req.body});
    }
    write_reply(res, reply);
  }

  void serve_download(const httplib::Request& req, httplib::Response& res) {
    const std::optional<FileReply> file = downloads(req.path);
    if (!file) return write_reply(res, demo::fail(404, reason_text(404)));
    res.status = file->status;
    // Streamed from the shared body: a build is not copied per request.
    res.set_content_provider(file->body->size(), file->content_type,
                             [body = file->body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               return sink.write(body->data() + offset, length);
                             });
  }

  void install_handlers(httplib::Server& svr) {
    // One catch-all per method: the route table does its own matching on the raw target.
    const std::string any = "/.*";
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
    if (downloads) svr.Get("/downloads/.*", [this](const httplib::Request& req, httplib::Response& res) {
      serve_download(req, res);
    });
    svr.Get(any, handler);
    svr.Post(any, handler);
    svr.Put(any, handler);
    svr.Patch(any, handler);
    svr.Delete(any, handler);
    svr.Options(any, handler);
    // Answers that the library makes itself (unparsable requests, oversized bodies) get a JSON
    // body too; answers that already have one keep it.
    svr.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request&, httplib::Response& res) {
          if (res.body.empty()) write_reply(res, demo::fail(res.status, reason_text(res.status)));
          return httplib::Server::HandlerResponse::Handled;
        }));
    svr.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
      write_reply(res, demo::fail(500, "internal server error"));
    });
    svr.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      if (request_log) request_log(req.method + " " + req.target + " -> " + std::to_string(res.status));
    });
    // The library's default also sets SO_REUSEPORT, which would let a second server share the
    // port silently; a taken port must make start() fail instead.
    svr.set_socket_options([](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    svr.set_tcp_nodelay(true);
    svr.set_payload_max_length(kMaxBodyBytes);
    svr.set_keep_alive_timeout(1);  // keeps stop() quick when clients hold idle connections
  }
};

DemoMarketplace::DemoMarketplace(const DemoPasswords& passwords) : impl_(std::make_unique<Impl>()) {
  impl_->data = demo::build_demo_data(passwords);
}

DemoMarketplace::~DemoMarketplace() { stop(); }

void DemoMarketplace::set_request_log(std::function<void(std::string_view line)> log) {
  impl_->request_log = std::move(log);
}

platform::Expected<int, std::string> DemoMarketplace::start(const std::string& host, int port) {
  if (impl_->server) return platform::unexpected(std::string("the server is already running"));
  if (port < 0 || port > 65535) return platform::unexpected("invalid port " + std::to_string(port));

  auto server = std::make_unique<HttpServer>();
  impl_->install_handlers(*server);
  const int bound = port == 0 ? server->bind_to_any_port(host) : (server->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    return platform::unexpected("cannot listen on " + host + ":" + std::to_string(port));
  }

  server->widen_backlog();
  impl_->server = std::move(server);
  impl_->host = host;
  impl_->port = bound;
  impl_->listen_returned = false;
  impl_->thread = std::thread([impl = impl_.get()] {
    impl->server->listen_after_bind();
    impl->listen_returned = true;
  });
  // stop() only takes effect once the accept loop runs, so wait for it here.
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!impl_->server->is_running() && !impl_->listen_returned &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!impl_->server->is_running()) {
    stop();
    return platform::unexpected("the server did not start on " + host + ":" + std::to_string(bound));
  }
  return bound;
}

void DemoMarketplace::stop() {
  if (!impl_->server) return;
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->server.reset();
  impl_->port = 0;
}

void DemoMarketplace::set_downloads(std::function<std::optional<FileReply>(std::string_view)> handler) {
  impl_->downloads = std::move(handler);
}

bool DemoMarketplace::running() const { return impl_->server && impl_->server->is_running(); }

int DemoMarketplace::port() const { return impl_->port; }

std::string DemoMarketplace::base_url() const {
  const bool ipv6 = impl_->host.find(':') != std::string::npos;
  return "http://" + (ipv6 ? "[" + impl_->host + "]" : impl_->host) + ":" + std::to_string(impl_->port);
}

}  // namespace quilora::mock
