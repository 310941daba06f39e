/*
 * Exercises the HTTP transport through perform, which blocks and takes an optional stop token, and
 * fetch, a Task that resumes on the UI thread, against ScriptableServer instances, a TlsSite and a
 * local keep-alive server. The cases cover which headers go out, how failures map to ErrorKind,
 * message and timed_out, the deadline and body-cap rules, early ends on error statuses, redirect
 * limits and rewriting, proxy variables, cancellation and reuse of kept connections. Each test
 * owns its servers; the proxy test changes the process environment and clears those variables
 * again before it ends.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <vector>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/async/async.hpp"
#include "platform/http/client.hpp"
#include "platform/http/reason_phrase.hpp"
#include "tests/support/closed_port.hpp"
#include "tests/support/tls_site.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

namespace platform::http {
namespace {

using namespace std::chrono_literals;
using quilora::mock::CannedResponse;
using quilora::mock::ScriptableServer;
using test_support::closed_port;

// Every request starts with a 10 s total deadline, so a case that hangs fails in bounded time;
// cases testing other deadlines reset it.
Request get(std::string url) {
  Request r;
  r.url = std::move(url);
  r.deadlines.total = 10s;
  return r;
}

TEST(Transport, SendsOnlyTheHeadersItIsGiven) {
  ScriptableServer server;
  server.on("GET", "/plain", CannedResponse::json(200, "[1]"));
  server.on("PUT", "/put", CannedResponse::json(201, "{}"));

  auto got = perform(get(server.base_url() + "/plain?x=1"));
  ASSERT_TRUE(got) << got.error().message();
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "[1]");

  Request put = get(server.base_url() + "/put");
  put.method = "PUT";
  put.headers = {{"content-type", "application/json"}, {"authorization", "Bearer t\xC3\xA9"}};
  put.body = "{\"a\":1}";
  ASSERT_TRUE(perform(put));

  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 2u);
  EXPECT_EQ(reqs[0].request_line(), "GET /plain?x=1 HTTP/1.1");
  EXPECT_EQ(reqs[0].header("accept"), "*/*");
  EXPECT_EQ(reqs[0].header("host"), "127.0.0.1:" + std::to_string(server.port()));
  for (const char* absent : {"user-agent", "accept-encoding", "cookie", "content-type",
                             "content-length", "expect", "authorization"})
    EXPECT_FALSE(reqs[0].has_header(absent)) << absent;
  EXPECT_EQ(reqs[0].headers.size(), 2u);

  EXPECT_EQ(reqs[1].request_line(), "PUT /put HTTP/1.1");
  EXPECT_EQ(reqs[1].header("content-type"), "application/json");
  // The 7 bytes of {"a":1}.
  EXPECT_EQ(reqs[1].header("content-length"), "7");
  // Non-ASCII header bytes pass through unchanged.
  EXPECT_EQ(reqs[1].header("authorization"), "Bearer t\xC3\xA9");
  EXPECT_FALSE(reqs[1].has_header("expect"));
  EXPECT_EQ(reqs[1].body, "{\"a\":1}");
}

TEST(Transport, FailuresFallIntoTheirClasses) {
  ScriptableServer server;
  server.on("GET", "/close", CannedResponse::close_early());
  // The head comes 5 s late, far past the 300 ms total its case sets.
  server.on("GET", "/slow-head", CannedResponse::json(200, "{}").with_delay(5s));
  // Sends its head and the partial body, then nothing more.
  server.on("GET", "/stall", CannedResponse::stalled_body(200, "{\"partial\":"));
  server.on("GET", "/stall404", CannedResponse::stalled_body(404, "nope"));
  server.on("GET", "/big", CannedResponse::json(200, std::string(2000, 'x')));
  const std::string base = server.base_url();

  struct Case {
    std::string name;
    Request request;
    ErrorKind kind;
    std::string message;
    std::optional<int> status;
  };
  // Copies a request, lets a case change the copy and returns it, so each case starts from get().
  auto with = [](Request r, auto change) {
    change(r);
    return r;
  };
  // Nothing listens on this port, so the connection is refused before any request is written.
  const std::string refused = "http://127.0.0.1:" + std::to_string(closed_port()) + "/x";
  // Texts that do not read as absolute URLs give Builder, those that read but cannot be sent give
  // BuilderForUrl with the serialised URL, so "a b" shows as a%20b; a line feed or DEL in a header
  // value is refused before sending.
  const Case cases[] = {
      {"refused", get(refused), ErrorKind::Send, "error sending request for url (" + refused + ")", {}},
      {"relative", get("/api/v1/x"), ErrorKind::Builder, "builder error", {}},
      {"empty", get(""), ErrorKind::Builder, "builder error", {}},
      {"ftp", get("ftp://h/a b"), ErrorKind::BuilderForUrl, "builder error for url (ftp://h/a%20b)", {}},
      {"no host", get("localhost:3000/x"), ErrorKind::BuilderForUrl,
       "builder error for url (localhost:3000/x)", {}},
      {"line feed in header",
       with(get(base + "/x"), [](Request& r) { r.headers = {{"authorization", "Bearer a\nb"}}; }),
       ErrorKind::Builder, "builder error", {}},
      {"DEL in header",
       with(get(base + "/x"), [](Request& r) { r.headers = {{"authorization", "a\x7F"}}; }),
       ErrorKind::Builder, "builder error", {}},
      {"closed without answer", get(base + "/close"), ErrorKind::Send,
       "error sending request for url (" + base + "/close)", {}},
      {"head too late",
       with(get(base + "/slow-head"), [](Request& r) { r.deadlines.total = 300ms; }),
       ErrorKind::Send, "error sending request for url (" + base + "/slow-head)", {}},
      {"body stalls past total",
       with(get(base + "/stall"), [](Request& r) { r.deadlines.total = 300ms; }),
       ErrorKind::Body, "request or response body error", 200},
      {"body stalls past its own deadline",
       with(get(base + "/stall404"),
            [](Request& r) {
              // Clearing the deadlines drops the 10 s total, so only the head limit and the 200 ms
              // body limit apply, and the body one fires.
              r.deadlines = {};
              r.deadlines.head = 5s;
              r.deadlines.body = 200ms;
            }),
       ErrorKind::Body, "request or response body error", 404},
      {"body over cap", with(get(base + "/big"), [](Request& r) { r.max_body_bytes = 1000; }),
       ErrorKind::BodyTooLarge, "request or response body error", 200},
      // Its head declares 1024 bytes and no body byte ever comes: refused at the head.
      {"declared length over cap",
       with(get(base + "/stall"), [](Request& r) { r.max_body_bytes = 1000; }),
       ErrorKind::BodyTooLarge, "request or response body error", 200},
      {"body stalls past its idle limit",
       with(get(base + "/stall"),
            [](Request& r) {
              // As above but with only an idle limit on the body: the stalled body sends no
              // further bytes, so 200 ms without data ends it.
              r.deadlines = {};
              r.deadlines.head = 5s;
              r.deadlines.body_idle = 200ms;
            }),
       ErrorKind::Body, "request or response body error", 200},
  };
  for (const auto& c : cases) {
    const auto started = std::chrono::steady_clock::now();
    auto got = perform(c.request);
    ASSERT_FALSE(got) << c.name;
    EXPECT_EQ(got.error().kind, c.kind) << c.name << ": " << got.error().detail;
    EXPECT_EQ(got.error().message(), c.message) << c.name;
    EXPECT_EQ(got.error().status, c.status) << c.name;
    // timed_out is expected for names containing "past" and for "head too late", so "body over
    // cap", which fails on size, must report false.
    EXPECT_EQ(got.error().timed_out, c.name.find("past") != std::string::npos ||
                                         c.name == "head too late")
        << c.name;
    // Generous for a loaded machine, yet short of the 10 s a missed deadline would take.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 9s) << c.name;
  }
  // Nothing reached the server for the requests refused before sending.
  for (const auto& r : server.requests()) EXPECT_NE(r.path(), "/x");
}

TEST(Transport, ErrorStatusesCanEndTheCallAtTheHead) {
  ScriptableServer server;
  server.on("GET", "/stall404", CannedResponse::stalled_body(404, "nope"));
  server.on("GET", "/stall500", CannedResponse::stalled_body(500, "{"));
  server.on("GET", "/huge503", CannedResponse::json(503, std::string(5000, 'x')));
  server.on("GET", "/plain404", CannedResponse::json(404, "{\"error\":\"gone\"}"));
  server.on("GET", "/choices", CannedResponse::json(300, "[\"a\"]"));
  server.on("GET", "/ok", CannedResponse::json(200, "[1]"));
  // Two redirects lead from /hop/0 to /hop/2, which answers with the stalled 404.
  server.redirect_chain("/hop/", 2, CannedResponse::stalled_body(404, "nope"));
  const std::string base = server.base_url();

  struct Case {
    std::string path;
    bool read_error_body;
    int status;
    std::string body;
  };
  const Case cases[] = {
      // A body that never completes, or passes the cap, cannot matter: the head decides.
      {"/stall404", false, 404, ""},
      {"/stall500", false, 500, ""},
      {"/huge503", false, 503, ""},
      {"/hop/0", false, 404, ""},  // redirects on the way are still followed
      // Only error statuses stop early; by default the error body is read for the caller.
      {"/choices", false, 300, "[\"a\"]"},
      {"/ok", false, 200, "[1]"},
      {"/plain404", true, 404, "{\"error\":\"gone\"}"},
  };
  for (const auto& c : cases) {
    Request r = get(base + c.path);
    r.read_error_body = c.read_error_body;
    // With a 1000-byte cap, /huge503's 5000-byte body would fail if read; as its body is not read,
    // the call succeeds with an empty body.
    r.max_body_bytes = 1000;
    // Waiting for a stalled body would end in a body timeout instead of an answer.
    r.deadlines = {};
    r.deadlines.head = 10s;
    r.deadlines.body = 1s;
    auto got = perform(r);
    ASSERT_TRUE(got) << c.path << ": " << got.error().message() << " " << got.error().detail;
    EXPECT_EQ(got->status, c.status) << c.path;
    EXPECT_EQ(got->body, c.body) << c.path;
    // url is the final address after redirects, /hop/2 for the chain.
    EXPECT_EQ(got->url, base + (c.path == "/hop/0" ? "/hop/2" : c.path)) << c.path;
    // Headers still come back although the body is skipped.
    EXPECT_FALSE(got->headers.empty()) << c.path;
  }
  // The stalled answers' connections were dropped, not left waiting.
  EXPECT_TRUE(server.wait_for_open_connections(0, 5s));
}

TEST(Transport, FollowsUpToTenRedirectsAndNamesTheEleventh) {
  ScriptableServer server;
  server.redirect_chain("/ten/", 10, CannedResponse::json(200, "\"end\""));
  server.redirect_chain("/eleven/", 11, CannedResponse::json(200, "\"end\""));
  auto ok = perform(get(server.base_url() + "/ten/0"));
  ASSERT_TRUE(ok) << ok.error().message();
  EXPECT_EQ(ok->body, "\"end\"");
  EXPECT_EQ(ok->url, server.base_url() + "/ten/10");

  auto too_many = perform(get(server.base_url() + "/eleven/0"));
  ASSERT_FALSE(too_many);
  EXPECT_EQ(too_many.error().message(),
            "error following redirect for url (" + server.base_url() + "/eleven/11)");
  // The ten-hop chain takes 11 requests, /ten/0 to /ten/10; the eleven-hop chain also stops after
  // 11, /eleven/0 to /eleven/10, since /eleven/11 is named in the error but never fetched.
  EXPECT_EQ(server.request_count(), 11u + 11u);
}

TEST(Transport, RedirectsRewriteMethodsAndDropCredentialsAcrossOrigins) {
  ScriptableServer first;
  ScriptableServer other;
  other.otherwise(CannedResponse::json(200, "{}"));
  first.on("POST", "/see-other", CannedResponse::redirect(303, "/landing"));
  first.on("POST", "/temporary", CannedResponse::redirect(307, "/landing"));
  first.on("GET", "/away", CannedResponse::redirect(302, other.base_url() + "/there"));
  first.otherwise(CannedResponse::json(200, "{}"));

  auto post = [&](const std::string& path) {
    Request r = get(first.base_url() + path);
    r.method = "POST";
    r.body = "{\"k\":1}";
    r.headers = {{"content-type", "application/json"}, {"authorization", "Bearer tok"}};
    return r;
  };
  ASSERT_TRUE(perform(post("/see-other")));
  ASSERT_TRUE(perform(post("/temporary")));
  Request away = get(first.base_url() + "/away");
  away.headers = {{"authorization", "Bearer tok"}};
  ASSERT_TRUE(perform(away));

  const auto reqs = first.requests();
  // Five requests reach the first server: POST /see-other, its GET /landing, POST /temporary, its
  // POST /landing and GET /away; indices 1 and 3 are the redirected ones.
  ASSERT_EQ(reqs.size(), 5u);
  EXPECT_EQ(reqs[1].request_line(), "GET /landing HTTP/1.1");  // 303: bodiless GET
  EXPECT_TRUE(reqs[1].body.empty());
  EXPECT_FALSE(reqs[1].has_header("content-type"));
  EXPECT_EQ(reqs[1].header("authorization"), "Bearer tok");  // same origin keeps it
  EXPECT_EQ(reqs[3].request_line(), "POST /landing HTTP/1.1");  // 307: method and body kept
  EXPECT_EQ(reqs[3].body, "{\"k\":1}");

  const auto there = other.requests();
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].path(), "/there");
  EXPECT_FALSE(there[0].has_header("authorization"));  // another port: token dropped
}

TEST(Transport, RedirectsNeverLeaveHttpsForPlainHttp) {
  ScriptableServer plain;
  plain.otherwise(CannedResponse::json(200, "\"plain\""));
  // The site sets SSL_CERT_FILE for as long as it lives, so the transport trusts its certificate.
  test_support::TlsSite site;
  site.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("\"secure\"", "application/json");
  });
  site.server().Get("/hop", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("/ok", 302);
  });
  const std::string downgrade = plain.base_url() + "/build";
  site.server().Get("/down", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(downgrade, 302);
  });
  ASSERT_TRUE(site.bound());
  site.start();

  auto secure = perform(get(site.url("/hop")));  // https to https is followed
  ASSERT_TRUE(secure) << secure.error().message() << ": " << secure.error().detail;
  EXPECT_EQ(secure->body, "\"secure\"");

  // The blocking and the coroutine path must both refuse the downgrade with the same error.
  for (bool async : {false, true}) {
    auto down = async ? platform::async::block_on(fetch(get(site.url("/down"))))
                      : perform(get(site.url("/down")));
    ASSERT_FALSE(down) << async;
    EXPECT_EQ(down.error().kind, ErrorKind::Redirect);
    EXPECT_EQ(down.error().message(), "error following redirect for url (" + downgrade + ")");
  }
  // The redirect is refused before the plain server is ever contacted.
  EXPECT_EQ(plain.request_count(), 0u);
}

TEST(Transport, ARedirectToHttpColonSlashStaysOnTheSite) {
  ScriptableServer server;
  // A scheme with no slashes and no host resolves against the current URL, so it lands on /other
  // of the same server.
  server.on("GET", "/start", CannedResponse::redirect(302, "http:/other"));
  server.on("GET", "/other", CannedResponse::json(200, "\"here\""));
  auto got = perform(get(server.base_url() + "/start"));
  ASSERT_TRUE(got) << got.error().message() << ": " << got.error().detail;
  EXPECT_EQ(got->body, "\"here\"");
  EXPECT_EQ(got->url, server.base_url() + "/other");
}

TEST(Transport, ProxiesComeFromUpperOrLowerCaseVariables) {
  ScriptableServer proxy, other;
  proxy.otherwise(CannedResponse::json(200, "{}"));
  other.otherwise(CannedResponse::json(200, "{}"));
  auto clear = [] {
    for (const char* v : {"HTTP_PROXY", "http_proxy", "ALL_PROXY", "all_proxy", "NO_PROXY",
                          "no_proxy"})
      ::unsetenv(v);
  };
  struct Case {
    std::vector<std::pair<const char*, std::string>> set;
  };
  // Each case must reach the proxy and never other; the last case shows http_proxy beating
  // ALL_PROXY.
  const Case cases[] = {
      {{{"HTTP_PROXY", proxy.base_url()}}},
      {{{"http_proxy", proxy.base_url()}}},
      {{{"ALL_PROXY", proxy.base_url()}}},
      {{{"all_proxy", proxy.base_url()}}},
      // The upper-case name wins; an empty one does not count.
      {{{"HTTP_PROXY", proxy.base_url()}, {"http_proxy", other.base_url()}}},
      {{{"HTTP_PROXY", ""}, {"http_proxy", proxy.base_url()}}},
      {{{"ALL_PROXY", other.base_url()}, {"http_proxy", proxy.base_url()}}},
  };
  for (const auto& c : cases) {
    clear();
    for (const auto& [name, value] : c.set) ::setenv(name, value.c_str(), 1);
    // Names under .invalid never resolve, so a success shows the request went through the proxy.
    auto got = perform(get("http://marketplace.invalid:3000/api/v1/x"));
    EXPECT_TRUE(got) << c.set.front().first << ": " << got.error().detail;
  }
  clear();
  const auto reqs = proxy.requests();
  ASSERT_EQ(reqs.size(), std::size(cases));
  // The proxy receives the absolute URL as the request target.
  for (const auto& r : reqs) EXPECT_EQ(r.target, "http://marketplace.invalid:3000/api/v1/x");
  EXPECT_EQ(other.request_count(), 0u);

  // NO_PROXY sends the request around the proxy; the variables are read at each call, on the
  // HTTP driver's thread too.
  ScriptableServer direct;
  direct.otherwise(CannedResponse::json(200, "{}"));
  ::setenv("HTTP_PROXY", proxy.base_url().c_str(), 1);
  ::setenv("no_proxy", "127.0.0.1", 1);
  EXPECT_TRUE(perform(get(direct.base_url() + "/d")));
  ::unsetenv("no_proxy");
  // no_proxy is gone while HTTP_PROXY is still set, so this fetch goes through the proxy.
  EXPECT_TRUE(platform::async::block_on(fetch(get(direct.base_url() + "/via-proxy"))));
  ::unsetenv("HTTP_PROXY");
  EXPECT_TRUE(platform::async::block_on(fetch(get(direct.base_url() + "/direct"))));
  const auto direct_reqs = direct.requests();
  ASSERT_EQ(direct_reqs.size(), 2u);
  EXPECT_EQ(direct_reqs[0].target, "/d");
  EXPECT_EQ(direct_reqs[1].target, "/direct");
  // One request per case plus the /via-proxy fetch.
  EXPECT_EQ(proxy.request_count(), std::size(cases) + 1);
  EXPECT_EQ(proxy.requests().back().target, direct.base_url() + "/via-proxy");
}

TEST(Transport, PerformStopsWhenAsked) {
  ScriptableServer server;
  server.on("GET", "/stall", CannedResponse::stalled_body(200, "{"));
  std::stop_source stop;
  // Stops only once the request has reached the server, so the stop hits a transfer in progress;
  // the stalled body would otherwise run to the 10 s total.
  std::thread stopper([&] {
    server.wait_for_requests(1, 5s);
    stop.request_stop();
  });
  auto got = perform(get(server.base_url() + "/stall"), stop.get_token());
  stopper.join();
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error().kind, ErrorKind::Cancelled);
  // Cancelling also closes the connection rather than leaving it open at the server.
  EXPECT_TRUE(server.wait_for_open_connections(0, 5s));
}

TEST(Fetch, ResumesOnTheUiThreadAndIsAbortedWithItsTask) {
  using namespace platform::async;
  ScriptableServer server;
  server.on("GET", "/ok", CannedResponse::json(200, "{\"v\":1}"));
  server.on("GET", "/stall", CannedResponse::stalled_body(200, "{"));

  const auto ui = std::this_thread::get_id();
  auto ok = block_on([](std::string url, std::thread::id ui) -> Task<std::string> {
    auto r = co_await fetch(get(std::move(url)));
    EXPECT_EQ(std::this_thread::get_id(), ui);
    // Returning the message on failure makes it show in the comparison below.
    co_return r ? r->body : r.error().message();
  }(server.base_url() + "/ok", ui));
  EXPECT_EQ(ok, "{\"v\":1}");
  // The server closes each connection after its answer, maybe only after the answer arrived.
  ASSERT_TRUE(server.wait_for_open_connections(0, 5s));

  bool delivered = false;
  {
    // The group is destroyed while the fetch waits on the stalled body, which aborts the transfer.
    TaskGroup group;
    group.spawn([](std::string url, bool& delivered) -> Task<void> {
      (void)co_await fetch(get(std::move(url)));
      delivered = true;
    }(server.base_url() + "/stall", delivered));
    // Two requests: the /ok fetch above and this /stall one.
    ASSERT_TRUE(server.wait_for_requests(2, 5s));
    // Only the stalled connection is open, since the wait above saw the /ok one closed.
    EXPECT_EQ(server.open_connections(), 1u);
  }
  // The connection closes promptly, long before the 10-second limit.
  EXPECT_TRUE(server.wait_for_open_connections(0, 10s));
  run_until_idle();
  // The aborted fetch never resumed its coroutine and left no outstanding work behind.
  EXPECT_FALSE(delivered);
  EXPECT_EQ(outstanding_work_count(), 0u);
}

// A keep-alive server that records each request's authorization header and client port.
class KeepAliveSite {
 public:
  KeepAliveSite() {
    // The ".*" pattern takes every GET path; the mutex guards seen_, as handlers run on the
    // server's threads while the test reads it.
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // The client port identifies the TCP connection: equal ports for two requests mean one kept
      // connection.
      seen_.push_back({req.get_header_value("authorization"), req.remote_port});
      res.set_content("{}", "application/json");
    });
    server_.set_keep_alive_timeout(1);  // stop() waits for idle kept connections
    port_ = server_.bind_to_any_port("127.0.0.1");
    // Unlike TlsSite, the loop starts in the constructor, after the handler is set.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~KeepAliveSite() {
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  struct Seen {
    std::string authorization;
    int client_port;
  };
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Seen> seen_;
};

TEST(Fetch, KeptConnectionsAreReusedAndCarryNothingToAnotherHost) {
  // Two sites on different ports, so the third call cannot reuse a's connection.
  KeepAliveSite a, b;
  auto call = [](std::string url, std::optional<std::string> token) {
    Request r = get(std::move(url));
    if (token) r.headers = {{"authorization", "Bearer " + *token}};
    auto got = platform::async::block_on(fetch(std::move(r)));
    EXPECT_TRUE(got) << got.error().message();
  };
  call(a.url("/one"), "secret");
  call(a.url("/two"), std::nullopt);
  call(b.url("/three"), std::nullopt);

  const auto at_a = a.seen();
  const auto at_b = b.seen();
  ASSERT_EQ(at_a.size(), 2u);
  ASSERT_EQ(at_b.size(), 1u);
  EXPECT_EQ(at_a[0].authorization, "Bearer secret");
  EXPECT_EQ(at_a[1].authorization, "");  // the header went with its request, not the connection
  EXPECT_EQ(at_a[1].client_port, at_a[0].client_port) << "the idle connection was not reused";
  EXPECT_EQ(at_b[0].authorization, "");
}

// Calls one after another take turns on the same kept easy handles: nothing of a call
// (method, body, headers, token) may reach the next one.
TEST(Fetch, AReusedHandleCarriesNothingOfTheCallBefore) {
  ScriptableServer server;
  server.otherwise(CannedResponse::json(200, "{}"));
  auto call = [&](std::string method, std::string path, Headers headers,
                  std::optional<std::string> body) {
    Request r = get(server.base_url() + path);
    r.method = std::move(method);
    r.headers = std::move(headers);
    r.body = std::move(body);
    auto got = platform::async::block_on(fetch(std::move(r)));
    EXPECT_TRUE(got) << path << ": " << got.error().message();
  };
  const Headers with_token = {{"content-type", "application/json"}, {"authorization", "Bearer s"},
                              {"x-extra", "1"}};
  call("PUT", "/put", with_token, "{\"a\":1}");
  call("GET", "/get", {}, std::nullopt);
  call("POST", "/post", with_token, "[2]");
  call("HEAD", "/head", {}, std::nullopt);
  call("DELETE", "/delete", {{"authorization", "Bearer s"}}, std::nullopt);
  call("GET", "/last", {}, std::nullopt);

  const auto reqs = server.requests();
  ASSERT_EQ(reqs.size(), 6u);
  const std::string lines[] = {"PUT /put", "GET /get", "POST /post", "HEAD /head", "DELETE /delete",
                               "GET /last"};
  for (std::size_t i = 0; i < reqs.size(); ++i)
    EXPECT_EQ(reqs[i].request_line(), lines[i] + " HTTP/1.1");
  EXPECT_EQ(reqs[0].body, "{\"a\":1}");
  EXPECT_EQ(reqs[2].body, "[2]");
  // The 3 bytes of [2], not the 7 of the earlier PUT body.
  EXPECT_EQ(reqs[2].header("content-length"), "3");
  EXPECT_EQ(reqs[4].header("authorization"), "Bearer s");
  // Calls 1, 3, 4 and 5 (GET, HEAD, DELETE, GET) had no body and no extra headers, so nothing of
  // the PUT or POST before them may show.
  for (std::size_t i : {1u, 3u, 4u, 5u}) {
    EXPECT_EQ(reqs[i].body, "") << lines[i];
    for (const char* absent : {"content-type", "content-length", "x-extra", "expect"})
      EXPECT_FALSE(reqs[i].has_header(absent)) << lines[i] << " " << absent;
  }
  // The calls with no headers at all; the DELETE at index 4 is left out as it sends its own token.
  for (std::size_t i : {1u, 3u, 5u}) {
    EXPECT_FALSE(reqs[i].has_header("authorization")) << lines[i];
    EXPECT_EQ(reqs[i].headers.size(), 2u) << lines[i];  // host and accept
  }
}

TEST(ReasonPhrase, ComesFromTheRegistry) {
  EXPECT_EQ(reason_phrase(404), "Not Found");
  EXPECT_EQ(reason_phrase(500), "Internal Server Error");
  EXPECT_EQ(reason_phrase(203), "Non-Authoritative Information");
  EXPECT_EQ(reason_phrase(422), "Unprocessable Content");
  // 599 has no registered phrase and 306 is reserved and unused, so both give nothing.
  EXPECT_EQ(reason_phrase(599), std::nullopt);
  EXPECT_EQ(reason_phrase(306), std::nullopt);
}

}  // namespace
}  // namespace platform::http
