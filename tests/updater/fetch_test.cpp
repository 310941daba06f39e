// The updater's GET and the manifest check against a download site on 127.0.0.1.

#include "updater/fetch.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/tls_site.hpp"
#include "tests/updater/support/download_site.hpp"
#include "tests/updater/support/signing_key.hpp"
#include "updater/check.hpp"
#include "updater/download.hpp"
#include "updater/verify.hpp"

namespace quilora::updater {
namespace {

using namespace std::chrono_literals;
using testing::DownloadSite;

// Only where a deadline must fire is it short; everything else gets the product's limits, so a
// slow machine never turns a success into a timeout.
const FetchDeadlines kPatient{};
// The first field bounds the wait for the response head and the second each gap in the body:
// /slow-head stalls 5 s before its head, and /slow-body stalls 5 s after seven bytes.
const FetchDeadlines kHeadStalls{1500ms, 30s};
const FetchDeadlines kBodyStalls{30s, 700ms};

// Successes get a "body:" prefix, so a body can never be mistaken for an error text.
std::string text_of(const platform::Expected<std::string, UpdateError>& result) {
  return result ? "body:" + *result : result.error().to_string();
}

// Each route gives one server behaviour; all are registered before start, and SetUp stops the test
// if the port was not bound.
class Fetch : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = site.server();
    s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello", "text/plain");
    });
    s.Get("/missing", [this](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      // The head goes out, then the body never comes: the status alone must decide.
      res.set_content_provider(100, "text/plain",
                               [this](std::size_t, std::size_t, httplib::DataSink&) {
                                 // After the stall, returning false ends the response with all 100
                                 // declared bytes unsent.
                                 site.stall(5s);
                                 return false;
                               });
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 503;
      res.set_content("down", "text/plain");
    });
    s.Get("/slow-head", [this](const httplib::Request&, httplib::Response& res) {
      site.stall(5s);
      res.set_content("late", "text/plain");
    });
    s.Get("/slow-body", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100, "text/plain",
                               [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 // Seven of the 100 declared bytes arrive, then a 5 s gap, well
                                 // past kBodyStalls' 700 ms.
                                 sink.write("partial", 7);
                                 site.stall(5s);
                                 return false;
                               });
    });
    s.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(100, "text/plain",
                               [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 sink.write("0123456789", 10);
                                 return false;  // closes the connection 90 bytes short
                               });
    });
    // Two hops, a 301 and then a 307, lead to /ok.
    s.Get("/hop",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hop2", 301); });
    s.Get("/hop2",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok", 307); });
    // Redirects to itself, so following never ends on its own.
    s.Get("/loop",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
    // Exactly 4096 bytes, to test a cap equal to the size and one byte below it.
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(4096, 'x'), "application/octet-stream");
    });
    ASSERT_TRUE(site.bound());
    site.start();
  }

  DownloadSite site;
};

TEST_F(Fetch, ReturnsTheBodyAfterFollowingRedirects) {
  EXPECT_EQ(text_of(fetch(site.url("/ok"), 1024, kPatient)), "body:hello");
  EXPECT_EQ(text_of(fetch(site.url("/hop"), 1024, kPatient)), "body:hello");
  // The redirect error names the URL that was requested.
  EXPECT_EQ(text_of(fetch(site.url("/loop"), 1024, kPatient)),
            "http error: error following redirect for url (" + site.url("/loop") + ")");
}

// The 404 is reported even though its body stalls, so the status is acted on before any body is
// read.
TEST_F(Fetch, ErrorStatusesFailWithoutWaitingForTheBody) {
  EXPECT_EQ(text_of(fetch(site.url("/missing"), 1024, kPatient)),
            "http error: HTTP status client error (404 Not Found) for url (" +
                site.url("/missing") + ")");
  EXPECT_EQ(text_of(fetch(site.url("/broken"), 1024, kPatient)),
            "http error: HTTP status server error (503 Service Unavailable) for url (" +
                site.url("/broken") + ")");
}

TEST_F(Fetch, StalledHeadAndBodyHitTheirDeadlines) {
  EXPECT_EQ(text_of(fetch(site.url("/slow-head"), 1024, kHeadStalls)),
            "http error: error sending request for url (" + site.url("/slow-head") + ")");
  // A stalled head and a stalled body give different texts.
  EXPECT_EQ(text_of(fetch(site.url("/slow-body"), 1024, kBodyStalls)),
            "http error: error decoding response body");
}

TEST_F(Fetch, BrokenOffOversizedAndUnbuildableRequestsFail) {
  EXPECT_EQ(text_of(fetch(site.url("/cut"), 1024, kPatient)),
            "http error: request or response body error");
  // The cap is inclusive: 4096 bytes pass under a 4096 cap and fail under 4095.
  EXPECT_EQ(text_of(fetch(site.url("/big"), 4096, kPatient)), "body:" + std::string(4096, 'x'));
  EXPECT_EQ(text_of(fetch(site.url("/big"), 4095, kPatient)),
            "http error: request or response body error");
  // An empty URL and a text without a scheme are refused as builder errors, without any
  // connection.
  EXPECT_EQ(text_of(fetch("", 1024, kPatient)), "http error: builder error");
  EXPECT_EQ(text_of(fetch("downloads/latest.json", 1024, kPatient)), "http error: builder error");
}

// The https site redirects to a plain http copy that would answer; the error names the http
// target, not the https start.
TEST(FetchOverHttps, NeverFollowsARedirectToPlainHttp) {
  DownloadSite plain;
  plain.server().Get("/latest.json", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"version":"9.0.0"})", "application/json");
  });
  ASSERT_TRUE(plain.bound());
  plain.start();
  test_support::TlsSite site;
  site.server().Get("/latest.json", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(plain.url("/latest.json"), 302);
  });
  ASSERT_TRUE(site.bound());
  site.start();

  EXPECT_EQ(text_of(fetch(site.url("/latest.json"), kManifestBodyCap, kPatient)),
            "http error: error following redirect for url (" + plain.url("/latest.json") + ")");
}

class Check : public ::testing::Test {
 protected:
  // An empty body sets no content, which /empty and /not-modified rely on.
  void serve(std::string path, int status, std::string body) {
    site.server().Get(path, [status, body](const httplib::Request&, httplib::Response& res) {
      res.status = status;
      if (!body.empty()) res.set_content(body, "application/json");
    });
  }
  std::string check(std::string_view path) {
    // Current version 0.2.2; the key text is never decoded, as checking does no signature work.
    UpdaterConfig config{site.url(path), "unused key", "0.2.2"};
    const auto result = check_for_update(config, kPatient);
    if (!result) return result.error().to_string();
    // A success that holds no UpdateInfo means the manifest's version is not newer.
    if (!result->has_value()) return "up to date";
    const UpdateInfo& info = **result;
    return info.version + "|" + info.notes + "|" + info.pub_date + "|" + info.file + "|" +
           info.sha256 + "|" + info.signature + "|" + info.url;
  }

  DownloadSite site;
};

TEST_F(Check, TurnsTheManifestIntoAnAnswer) {
  serve("/newer", 200, R"({"version":"0.2.3","notes":"n","pub_date":"d","platforms":{
      "linux-x86_64":{"file":"q.AppImage","sha256":"ab","signature":"c2ln","url":"https://x/q"},
      "windows-x86_64":{"file":"q.exe"}}})");
  serve("/same", 200, R"({"version":"0.2.2"})");
  serve("/older-without-platform", 200,
        R"({"version":"v0.1.0","platforms":{"Linux-x86_64":{"file":"x"}}})");
  serve("/newer-without-platform", 200,
        R"({"version":"1.0.0","platforms":{"Linux-x86_64":{"file":"x"}}})");
  serve("/newer-no-platforms", 200, R"({"version":"1.0.0"})");
  serve("/empty", 200, "");
  serve("/not-modified", 304, "");
  serve("/null-version", 200, R"({"version":null})");
  serve("/gone", 404, "no");
  serve("/huge-value", 200, R"({"version":"1.0.0","platforms":")" + std::string(900 * 1024, 'p') + "\"}");
  ASSERT_TRUE(site.bound());
  site.start();

  // Only the linux-x86_64 entry is read, and the windows entry is ignored.
  EXPECT_EQ(check("/newer"), "0.2.3|n|d|q.AppImage|ab|c2ln|https://x/q");
  EXPECT_EQ(check("/same"), "up to date");
  // A version that is not newer ends the check before the platform lookup, and the lookup would
  // not match "Linux-x86_64" anyway.
  EXPECT_EQ(check("/older-without-platform"), "up to date");
  EXPECT_EQ(check("/newer-without-platform"), "no artifact for platform 'linux-x86_64'");
  EXPECT_EQ(check("/newer-no-platforms"), "no artifact for platform 'linux-x86_64'");
  EXPECT_EQ(check("/empty"), "invalid manifest: EOF while parsing a value at line 1 column 0");
  // A 304 is not treated as an HTTP error here; its empty body fails parsing exactly like /empty.
  EXPECT_EQ(check("/not-modified"),
            "invalid manifest: EOF while parsing a value at line 1 column 0");
  // Column 15 is the end of null in {"version":null.
  EXPECT_EQ(check("/null-version"),
            "invalid manifest: invalid type: null, expected a string at line 1 column 15");
  // The prefix {"version":"1.0.0","platforms":" is 32 characters, and after 921600 p's the closing
  // quote sits at column 921633. The quoted value in the message is cut to 1977 p's plus an
  // ellipsis.
  EXPECT_EQ(check("/huge-value"), "invalid manifest: invalid type: string \"" +
                                     std::string(1977, 'p') + "\u2026 at line 1 column 921633");
  EXPECT_EQ(check("/gone"), "http error: HTTP status client error (404 Not Found) for url (" +
                                site.url("/gone") + ")");
}

TEST(Download, ReturnsOnlyAVerifiedBuild) {
  const auto key = testing::SigningKey::generate();
  const std::string build = "build bytes";
  DownloadSite site;
  site.server().Get("/build", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(build, "application/octet-stream");
  });
  ASSERT_TRUE(site.bound());
  site.start();

  // With sha256 left empty, only the signature is checked, and the verified bytes are returned.
  UpdateInfo info;
  info.url = site.url("/build");
  info.signature = key.sign_base64(testing::bytes_of(build));
  const auto downloaded = download_and_verify(key.public_pem(), info, kPatient);
  ASSERT_TRUE(downloaded.has_value()) << downloaded.error().to_string();
  EXPECT_EQ(*downloaded, build);

  info.sha256 = std::string(64, 'a');
  EXPECT_EQ(download_and_verify(key.public_pem(), info, kPatient).error().kind,
            UpdateErrorKind::HashMismatch);

  // A huge digest text from the manifest is cut before it reaches the banner.
  info.sha256 = std::string(900 * 1024, 'f');
  // The expected text is cut to 1999 characters plus an ellipsis, followed by the computed digest.
  EXPECT_EQ(download_and_verify(key.public_pem(), info, kPatient).error().to_string(),
            "hash mismatch: expected " + std::string(1999, 'f') + "\u2026, got " +
                sha256_hex(testing::bytes_of(build)));
  info.sha256.clear();

  info.url = site.url("/nothing-here");
  EXPECT_EQ(download_and_verify(key.public_pem(), info, kPatient).error().to_string(),
            "http error: HTTP status client error (404 Not Found) for url (" + info.url + ")");
}

// Downloads go into an unnamed temporary file; SetUp asserts it opened and TearDown closes it.
class BuildDownload : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(file >= 0); }
  void TearDown() override { ::close(file); }

  // The build's bytes at `bytes_per_second`, in pieces of 64 KiB.
  void serve_slowly(const std::string& path, std::size_t bytes_per_second) {
    site.server().Get(path, [this, bytes_per_second](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(
          build.size(), "application/octet-stream",
          [this, bytes_per_second](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // Each call sends at most 64 KiB from offset, or what remains.
            const std::size_t piece = std::min<std::size_t>(64 * 1024, build.size() - offset);
            // Waits piece / rate seconds first: 65536 bytes at 1 MiB/s is 1000 * 65536 / 1048576,
            // that is 62 ms.
            site.stall(std::chrono::milliseconds(1000 * piece / bytes_per_second));
            // The result of the write is returned, so a failed write ends the provider.
            return sink.write(build.data() + offset, piece);
          });
    });
  }
  std::string result_of(const FetchDeadlines& deadlines) {
    // Returns the byte count written into file, or the error's text.
    const auto size = download_and_verify_into(file, key.public_pem(), info, deadlines);
    return size ? "size:" + std::to_string(*size) : size.error().to_string();
  }

  testing::SigningKey key = testing::SigningKey::generate();
  // 6 MiB, that is 6291456 bytes or 96 pieces of 64 KiB.
  std::string build = std::string(6 << 20, 'b');
  UpdateInfo info;
  // O_TMPFILE makes a file with no name in /tmp that disappears when closed; it yields -1 where
  // unsupported, which SetUp catches.
  int file = ::open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  DownloadSite site;
};

TEST_F(BuildDownload, ASlowSteadyLinkIsNoStall) {
  // 6 MiB at 1 MiB/s against a 2-second stall limit: the whole transfer takes three times the
  // limit, and no gap between pieces comes near it.
  serve_slowly("/slow", 1 << 20);
  ASSERT_TRUE(site.bound());
  site.start();
  info.url = site.url("/slow");
  info.signature = key.sign_base64(testing::bytes_of(build));
  info.sha256 = sha256_hex(testing::bytes_of(build));
  EXPECT_EQ(result_of({30s, 2s}), "size:" + std::to_string(build.size()));
}

TEST_F(BuildDownload, AStallOrAnOverCapLengthFails) {
  site.server().Get("/stalls", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(100, "application/octet-stream",
                             [this](std::size_t, std::size_t, httplib::DataSink& sink) {
                               sink.write("partial", 7);
                               site.stall(5s);
                               return false;
                             });
  });
  // Declares one byte over the cap, then sends nothing: the head alone must refuse it.
  site.server().Get("/too-big", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(kBuildBodyCap + 1, "application/octet-stream",
                             [this](std::size_t, std::size_t, httplib::DataSink&) {
                               site.stall(60s);
                               return false;
                             });
  });
  ASSERT_TRUE(site.bound());
  site.start();
  info.signature = key.sign_base64(testing::bytes_of(build));

  info.url = site.url("/stalls");
  // A body gap past 700 ms gives the same text as a stalled fetch.
  EXPECT_EQ(result_of({30s, 700ms}), "http error: error decoding response body");
  info.url = site.url("/too-big");
  // kBuildBodyCap + 1 is refused from the declared length alone, with the same text as an
  // oversized fetch.
  EXPECT_EQ(result_of(kPatient), "http error: request or response body error");
}

}  // namespace
}  // namespace quilora::updater
