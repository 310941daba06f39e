#pragma once
// One call's libcurl easy handle and everything that outlives a single hop: redirects are
// followed here rather than by libcurl, so the method rules, the credential rule, the hop
// limit, the deadlines across hops and the URL in error texts are all ours. A driver (the
// blocking loop or the async driver thread) adds handle() to a multi handle and reports
// each finished hop.

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/expected.hpp"
#include "platform/http/connect_target.hpp"
#include "platform/http/error.hpp"
#include "platform/http/proxy.hpp"
#include "platform/http/request.hpp"
#include "platform/http/response.hpp"
#include "platform/http/url.hpp"

namespace platform::http {

using Result = platform::Expected<Response, Error>;

class Transfer {
 public:
  using Clock = std::chrono::steady_clock;

  // Checks the URL and headers and prepares the first hop; nothing is sent yet.
  static platform::Expected<std::unique_ptr<Transfer>, Error> create(Request request);

  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer();

  CURL* handle() const { return easy_; }

  // After libcurl finished a hop: the outcome, or nothing when a redirect hop has been
  // prepared and the handle must be added again.
  std::optional<Result> on_hop_done(CURLcode code);

  // The failure a passed deadline means, if one has passed.
  std::optional<Error> check_deadlines(Clock::time_point now) const;
  std::optional<Clock::time_point> next_deadline() const;

  Error cancelled() const;

 private:
  Transfer(Request request, Url url, ConnectTarget target);
  std::optional<Error> configure_hop();
  std::optional<Result> follow_redirect();
  Error failure(ErrorKind kind, std::string detail) const;

  static size_t on_header(char* data, size_t size, size_t count, void* self);
  static size_t on_body(char* data, size_t size, size_t count, void* self);

  Request request_;
  Url url_;
  std::optional<ConnectTarget> target_;  // url_ as libcurl reads it; what the handle connects to
  ProxyEnvironment proxies_;
  CURL* easy_ = nullptr;
  curl_slist* header_list_ = nullptr;
  std::array<char, CURL_ERROR_SIZE> error_buffer_{};
  int redirects_ = 0;

  Clock::time_point started_;
  std::optional<Clock::time_point> final_head_at_;
  std::optional<Clock::time_point> last_body_at_;

  // The hop in progress.
  int status_ = 0;
  bool head_complete_ = false;
  bool hop_is_redirect_ = false;
  bool too_large_ = false;
  bool stopped_at_head_ = false;
  Headers response_headers_;
  std::string body_;
  std::size_t body_bytes_ = 0;
};

}  // namespace platform::http
