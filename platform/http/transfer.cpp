/*
 * Turns one Request into a call on a pooled libcurl easy handle and steers it hop by hop. create
 * reads or recalls the URL, validates the headers and runs configure_hop; while libcurl runs,
 * on_header and on_body fill the per-hop fields. The driver then calls on_hop_done, which yields a
 * Response or an Error, or has follow_redirect reset the handle and configure the next hop.
 * request_, redirects_ and the timing fields carry across hops, and next_deadline and
 * check_deadlines let the driver enforce timeouts between its calls into libcurl.
 */
#include "platform/http/transfer.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/http/easy_handle_pool.hpp"
#include "platform/http/recent_urls.hpp"

namespace platform::http {
namespace {

// curl_global_init runs once per process, before any handle, whichever thread creates the first
// transfer.
void ensure_curl_initialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Header names are ASCII; the locale has no say in how they compare.
bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

bool is_token_char(unsigned char c) {
  return std::isalnum(c) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

// Rejects an empty name and any control character in the value but tab, so a CR or LF cannot start
// another header line.
bool valid_header(const std::pair<std::string, std::string>& h) {
  if (h.first.empty()) return false;
  for (unsigned char c : h.first)
    if (c == 0 || !is_token_char(c)) return false;
  for (unsigned char c : h.second)
    if (c != '\t' && (c < 0x20 || c == 0x7F)) return false;
  return true;
}

bool has_header(const Headers& headers, std::string_view name) {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return iequals(h.first, name); });
}

bool is_credential_header(std::string_view name) {
  return iequals(name, "authorization") || iequals(name, "cookie") ||
         iequals(name, "proxy-authorization");
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Only these five count as redirects; a 300 or 305 with a Location header is handed back as the
// final answer.
bool is_redirect_status(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool is_error_status(int status) { return status >= 400 && status <= 599; }

// What the Content-Length header declares, when it is one plain number.
std::optional<unsigned long long> declared_length(const Headers& headers) {
  std::optional<unsigned long long> length;
  for (const auto& h : headers) {
    if (!iequals(h.first, "content-length")) continue;
    // Empty, over 19 characters or not all digits gives no length; 19 digits always fit in
    // unsigned long long, so stoull cannot throw.
    if (h.second.empty() || h.second.size() > 19 ||
        h.second.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    const unsigned long long value = std::stoull(h.second);
    // Repeated Content-Length headers must agree; "10" and "12" give no declared length.
    if (length && *length != value) return std::nullopt;
    length = value;
  }
  return length;
}

std::optional<std::string> find_header(const Headers& headers, std::string_view name) {
  for (const auto& h : headers)
    if (iequals(h.first, name)) return h.second;
  return std::nullopt;
}

Transfer::Clock::time_point earliest(std::optional<Transfer::Clock::time_point> a,
                                     Transfer::Clock::time_point b) {
  return a ? std::min(*a, b) : b;
}

}  // namespace

platform::Expected<std::unique_ptr<Transfer>, Error> Transfer::create(Request request) {
  ensure_curl_initialised();
  // A recalled text already passed the scheme, host and libcurl checks; the headers are checked on
  // every call.
  auto read = recall_url(request.url);
  std::optional<Url> url;
  if (!read) {
    url = parse_url(request.url);
    if (!url) return platform::unexpected(Error{ErrorKind::Builder, {}, {}, "relative URL without a base"});
    if (!url->is_http() || !url->host || url->host->empty())
      return platform::unexpected(
          Error{ErrorKind::BuilderForUrl, url->href(), {}, "URL scheme is not allowed or host missing"});
  }
  for (const auto& h : request.headers)
    if (!valid_header(h))
      return platform::unexpected(Error{ErrorKind::Builder, {}, {}, "invalid header " + h.first});
  // Only a text that passed every check is remembered, so a bad URL is read again on each try.
  if (!read) {
    auto target = ConnectTarget::from(*url);
    if (!target)
      return platform::unexpected(
          Error{ErrorKind::BuilderForUrl, url->href(), {}, "libcurl cannot read the URL"});
    remember_url(request.url, *url, *target);
    read.emplace(ReadUrl{std::move(*url), std::move(*target)});
  }

  std::unique_ptr<Transfer> t(
      new Transfer(std::move(request), std::move(read->url), std::move(read->target)));
  if (t->easy_ == nullptr)
    return platform::unexpected(Error{ErrorKind::Builder, {}, {}, "curl_easy_init failed"});
  if (auto err = t->configure_hop()) return platform::unexpected(std::move(*err));
  return t;
}

Transfer::Transfer(Request request, Url url, ConnectTarget target)
    : request_(std::move(request)),
      url_(std::move(url)),
      target_(std::move(target)),
      proxies_(ProxyEnvironment::from_environment()),
      easy_(acquire_easy_handle()),
      started_(Clock::now()) {}

// The pool resets the handle, dropping its pointer to the header list, before that list is freed.
Transfer::~Transfer() {
  release_easy_handle(easy_);
  curl_slist_free_all(header_list_);
}

// The status is attached only once the final head is in; a failure after a redirect head carries
// none.
Error Transfer::failure(ErrorKind kind, std::string detail) const {
  Error e{kind, url_.href(), std::nullopt, std::move(detail)};
  if (final_head_at_) e.status = status_;
  return e;
}

Error Transfer::cancelled() const { return failure(ErrorKind::Cancelled, "cancelled"); }

// Expects a handle with no option set: a fresh one, or one reset after the previous hop.
std::optional<Error> Transfer::configure_hop() {
  // Every per-hop field starts over here, since a redirect reuses this Transfer; final_head_at_,
  // last_body_at_ and redirects_ are left alone.
  curl_slist_free_all(header_list_);
  header_list_ = nullptr;
  status_ = 0;
  head_complete_ = false;
  hop_is_redirect_ = false;
  too_large_ = false;
  stopped_at_head_ = false;
  response_headers_.clear();
  body_.clear();
  body_bytes_ = 0;
  error_buffer_[0] = '\0';

  // Each result is folded into ok, so one failed option fails the hop while the rest are still
  // set.
  bool ok = true;
  auto set = [&ok](CURLcode rc) { ok = ok && rc == CURLE_OK; };
  set(curl_easy_setopt(easy_, CURLOPT_CURLU, target_->handle()));
  set(curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1)));
  set(curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https"));
  set(curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L));
  set(curl_easy_setopt(easy_, CURLOPT_HTTP_CONTENT_DECODING, 0L));
  // Connections are kept by the multi handle that drives the call (see TransferSet); no
  // host-name lookup outlives a connection.
  set(curl_easy_setopt(easy_, CURLOPT_DNS_CACHE_TIMEOUT, 0L));
  set(curl_easy_setopt(easy_, CURLOPT_PROXY, proxies_.for_scheme(url_.scheme).c_str()));
  set(curl_easy_setopt(easy_, CURLOPT_NOPROXY, proxies_.no_proxy.c_str()));
  set(curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L));
  if (const char* f = std::getenv("SSL_CERT_FILE"); f != nullptr && *f != '\0')
    set(curl_easy_setopt(easy_, CURLOPT_CAINFO, f));
  if (const char* d = std::getenv("SSL_CERT_DIR"); d != nullptr && *d != '\0')
    set(curl_easy_setopt(easy_, CURLOPT_CAPATH, d));
  set(curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_buffer_.data()));
  set(curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::on_header));
  set(curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this));
  set(curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::on_body));
  set(curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this));

  auto add = [this](const char* line) { header_list_ = curl_slist_append(header_list_, line); };
  if (!has_header(request_.headers, "accept")) add("Accept: */*");
  std::string line;
  for (const auto& [name, value] : request_.headers) {
    line.assign(name);
    // An empty value is written as "Name;", which libcurl sends as a header with no value; "Name:"
    // alone would remove the header instead.
    line.append(value.empty() ? ";" : ": ").append(value);
    add(line.c_str());
  }
  add("Expect:");  // no 100-continue round trip
  // An empty "Content-Type:" removes the form content type libcurl adds to a posted body, so a
  // body without the caller's content-type goes out with none.
  if (request_.body && !has_header(request_.headers, "content-type")) add("Content-Type:");
  set(curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, header_list_));

  const std::string& method = request_.method;
  // The size is set before COPYPOSTFIELDS so libcurl copies exactly that many bytes, NUL bytes
  // included.
  if (request_.body) {
    set(curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request_.body->size())));
    set(curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, request_.body->c_str()));
    // Other methods with a body keep libcurl's POST handling but put the caller's method on the
    // request line.
    if (method != "POST") set(curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str()));
  } else if (method == "GET") {
    set(curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L));
  } else if (method == "HEAD") {
    set(curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L));
  } else {
    set(curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, method.c_str()));
  }
  if (!ok || header_list_ == nullptr)
    return Error{ErrorKind::Builder, {}, {}, "could not configure the request"};
  return std::nullopt;
}

// libcurl calls this once per header line, status lines and the blank line ending each head
// included; returning anything but n aborts the transfer.
size_t Transfer::on_header(char* data, size_t size, size_t count, void* self_ptr) {
  auto* self = static_cast<Transfer*>(self_ptr);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new head (after a 1xx interim answer, or the first one).
    self->response_headers_.clear();
    self->head_complete_ = false;
    const auto sp = line.find(' ');
    // The three characters after the first space are the status: "HTTP/1.1 404 Not Found" gives
    // 404, and a line with no space gives 0.
    self->status_ = sp == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(sp + 1, 3)).c_str());
    return n;
  }
  if (trim(line).empty()) {
    if (self->status_ >= 100 && self->status_ < 200) return n;
    self->head_complete_ = true;
    self->hop_is_redirect_ = is_redirect_status(self->status_) &&
                             find_header(self->response_headers_, "location").has_value();
    if (self->hop_is_redirect_) return n;
    self->final_head_at_ = Clock::now();
    if (!self->request_.read_error_body && is_error_status(self->status_)) {
      // on_hop_done sees stopped_at_head_ and turns the write error into a Response with the
      // headers so far and an empty body.
      self->stopped_at_head_ = true;
      return 0;  // ends the transfer here; libcurl reports it as a write error
    }
    // A body declared over the cap is refused before any of it is read.
    const bool body_follows = self->request_.method != "HEAD" && self->status_ != 204 &&
                              self->status_ != 304;
    const auto length = declared_length(self->response_headers_);
    // HEAD, 204 and 304 answers carry no body whatever their Content-Length says, so the cap is
    // not applied to them.
    if (body_follows && length && *length > self->request_.max_body_bytes) {
      self->too_large_ = true;
      return 0;
    }
    return n;
  }
  const auto colon = line.find(':');
  if (colon != std::string_view::npos)
    self->response_headers_.emplace_back(std::string(line.substr(0, colon)),
                                         std::string(trim(line.substr(colon + 1))));
  return n;
}

size_t Transfer::on_body(char* data, size_t size, size_t count, void* self_ptr) {
  auto* self = static_cast<Transfer*>(self_ptr);
  const size_t n = size * count;
  if (self->hop_is_redirect_) return n;  // a redirect's own body is not kept
  // With a cap of 10 and 8 bytes kept, a 3-byte chunk is refused whole, since 8 + 3 > 10, so no
  // partial chunk is stored.
  if (self->body_bytes_ + n > self->request_.max_body_bytes) {
    self->too_large_ = true;
    return 0;  // aborts the transfer with a write error
  }
  self->body_bytes_ += n;
  if (self->request_.deadlines.body_idle) self->last_body_at_ = Clock::now();
  // A sink returning false makes libcurl fail with a write error, which on_hop_done reports as
  // Body since the final head is in.
  if (self->request_.body_sink) return self->request_.body_sink(std::string_view(data, n)) ? n : 0;
  self->body_.append(data, n);
  return n;
}

// Failures before the final head are Send, or BuilderForUrl for a URL libcurl rejects, and after
// it Body or BodyTooLarge; a hop stopped at an error head counts as success.
std::optional<Result> Transfer::on_hop_done(CURLcode code) {
  if (code != CURLE_OK && !stopped_at_head_) {
    std::string detail = error_buffer_[0] != '\0' ? error_buffer_.data() : curl_easy_strerror(code);
    if (!final_head_at_) {
      if (code == CURLE_URL_MALFORMAT) return Result(platform::unexpected(failure(ErrorKind::BuilderForUrl, detail)));
      return Result(platform::unexpected(failure(ErrorKind::Send, detail)));
    }
    return Result(platform::unexpected(
        failure(too_large_ ? ErrorKind::BodyTooLarge : ErrorKind::Body, detail)));
  }
  if (hop_is_redirect_) return follow_redirect();
  Response response;
  response.status = status_;
  response.headers = std::move(response_headers_);
  response.body = std::move(body_);
  response.url = url_.href();
  return Result(std::move(response));
}

std::optional<Result> Transfer::follow_redirect() {
  const std::string location = find_header(response_headers_, "location").value_or("");
  auto next = parse_url(location, &url_);
  if (!next) return Result(platform::unexpected(failure(ErrorKind::Redirect, "invalid Location")));
  // The count is checked before it grows: with max_redirects 10 the eleventh redirect fails, and
  // with 0 the first does.
  if (redirects_ >= request_.max_redirects) {
    // url_ takes the rejected URL first, so the error text names the one that could not be
    // followed.
    url_ = *next;
    return Result(platform::unexpected(failure(ErrorKind::Redirect, "too many redirects")));
  }
  if (!next->is_http() || !next->host || next->host->empty()) {
    url_ = *next;
    return Result(platform::unexpected(failure(ErrorKind::Redirect, "redirect to a scheme other than http(s)")));
  }
  auto next_target = ConnectTarget::from(*next);
  if (!next_target) {
    url_ = *next;
    return Result(platform::unexpected(failure(ErrorKind::Redirect, "libcurl cannot read the URL")));
  }
  if (url_.scheme == "https" && next->scheme == "http") {
    url_ = *next;
    return Result(platform::unexpected(failure(ErrorKind::Redirect, "redirect from https to http")));
  }
  ++redirects_;

  // 303 turns every method but HEAD into a bodiless GET; 301 and 302 do so for POST.
  const bool to_get = (status_ == 303 && request_.method != "HEAD") ||
                      ((status_ == 301 || status_ == 302) && request_.method == "POST");
  // With POST, a 301, 302 or 303 makes the next hop a bodiless GET; other methods but HEAD change
  // only on 303, and the body's content headers go too.
  if (to_get) {
    request_.method = "GET";
    request_.body.reset();
    std::erase_if(request_.headers, [](const auto& h) {
      return iequals(h.first, "content-type") || iequals(h.first, "content-length");
    });
  }
  // Origins are compared as libcurl reads them, before target_ is replaced; when they differ,
  // authorization, proxy-authorization and cookie headers are dropped for this and every later
  // hop.
  if (!request_.keep_credentials_across_origins && !next_target->same_origin(*target_))
    std::erase_if(request_.headers, [](const auto& h) { return is_credential_header(h.first); });
  url_ = std::move(*next);
  target_ = std::move(next_target);
  // The reset clears every option of the finished hop, as configure_hop expects; the handle stays
  // out of the multi handle until the driver adds it back.
  curl_easy_reset(easy_);
  if (auto err = configure_hop()) return Result(platform::unexpected(std::move(*err)));
  return std::nullopt;
}

// Before the final head the total and head limits apply, after it the total, body and idle limits;
// the earliest wins, and nothing means no limit.
std::optional<Transfer::Clock::time_point> Transfer::next_deadline() const {
  const auto& d = request_.deadlines;
  std::optional<Clock::time_point> at;
  if (d.total) at = started_ + *d.total;
  if (!final_head_at_) {
    if (d.head) at = earliest(at, started_ + *d.head);
  } else {
    if (d.body) at = earliest(at, *final_head_at_ + *d.body);
    // The idle limit runs from the last body chunk, or from the final head before any arrives:
    // with a 5 s limit and no chunk in the 5 s after the head, the deadline has passed.
    if (d.body_idle) at = earliest(at, last_body_at_.value_or(*final_head_at_) + *d.body_idle);
  }
  return at;
}

std::optional<Error> Transfer::check_deadlines(Clock::time_point now) const {
  const auto at = next_deadline();
  if (!at || now < *at) return std::nullopt;
  // A passed deadline is a Send failure before the final head and a Body failure after it, marked
  // timed_out either way.
  Error e = failure(final_head_at_ ? ErrorKind::Body : ErrorKind::Send, "operation timed out");
  e.timed_out = true;
  return e;
}

}  // namespace platform::http
