// Routing edges, start and stop, and concurrent writers.

#include <thread>
#include <vector>

#include "tests/unit/mock_demo/demo_fixture.hpp"

namespace quilora::mock::testing {
namespace {

using nlohmann::json;

// Every response, including unknown paths outside /api/v1, wrong methods and unparseable bodies,
// must be a JSON object with a string error.
TEST_F(DemoMarketTest, EveryAnswerIsJsonOutsideTheApiToo) {
  const struct {
    const char* method;
    const char* path;
    const char* body;
    int status;
  } cases[] = {
      {"GET", "/", "", 404},
      {"GET", "/style.css", "", 404},
      {"GET", "/api/v2/listings", "", 404},
      {"GET", "//api/v1/listings", "", 404},
      {"GET", "/api/v1/unknown", "", 404},
      {"GET", "/api/v1/listings/", "", 404},
      {"POST", "/api/v1/nothing", "{}", 404},
      {"DELETE", "/api/v1/listings/lst-001", "", 405},
      {"PUT", "/api/v1/categories", "{}", 405},
      {"POST", "/api/v1/auth/login", "{not json", 400},
      {"POST", "/api/v1/auth/login", "", 400},
  };
  // Paths are matched as sent: a doubled leading slash or a trailing slash is not normalised to a
  // known route.
  for (const auto& c : cases) {
    Answer answer = call(c.method, c.path, c.body);
    const std::string label = std::string(c.method) + " " + c.path;
    EXPECT_EQ(answer.status, c.status) << label;
    EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << label << ": " << answer.raw;
  }
  // A 405 names the methods the route does accept in its Allow header.
  Answer wrong_method = call("DELETE", "/api/v1/admin/content");
  EXPECT_EQ(wrong_method.status, 405);
  auto allow = wrong_method.headers.find("Allow");
  ASSERT_NE(allow, wrong_method.headers.end());
  EXPECT_EQ(allow->second, "GET, PUT");
}

// A percent-encoded slash is decoded into the id itself, so "lst-002/x" is looked up and not
// found, while %2D decodes to a hyphen and matches lst-002.
TEST_F(DemoMarketTest, EncodedSlashStaysInsideItsSegment) {
  const std::string admin = login_admin();
  Answer answer = call("DELETE", "/api/v1/admin/featured/lst-002%2Fx", {}, admin);
  EXPECT_EQ(answer.status, 404);
  EXPECT_EQ(answer.body["error"], "listing is not featured");
  EXPECT_EQ(call("DELETE", "/api/v1/admin/featured/lst%2D002", {}, admin).status, 200);
}

// A second start while running fails, stop may be called twice, and data written before a restart
// is still there after it.
TEST_F(DemoMarketTest, StartsOnceStopsTwiceAndKeepsItsData) {
  EXPECT_TRUE(market_.running());
  EXPECT_EQ(market_.base_url(), "http://127.0.0.1:" + std::to_string(port_));
  EXPECT_FALSE(market_.start("127.0.0.1", 0).has_value());

  const std::string admin = login_admin();
  ASSERT_EQ(post("/api/v1/admin/featured", {{"listing_id", "lst-001"}}, admin).status, 200);
  market_.stop();
  market_.stop();
  EXPECT_FALSE(market_.running());
  EXPECT_EQ(market_.port(), 0);

  auto port = market_.start("127.0.0.1", 0);
  ASSERT_TRUE(port.has_value()) << port.error();
  port_ = *port;
  // The featured entry added before stopping is still last after restarting.
  EXPECT_EQ(get("/api/v1/admin/featured", admin).body.back(), "lst-001");

  DemoMarketplace other;
  // A second marketplace cannot bind the port the first one is listening on.
  EXPECT_FALSE(other.start("127.0.0.1", port_).has_value()) << "the port is taken";
}

// Eight threads each add one unit of the same listing ten times; all 80 adds must succeed and sum
// into a single cart line of 80.
TEST_F(DemoMarketTest, ConcurrentCartWritesAreAllCounted) {
  const std::string token = login("sam@quilora.test", passwords_.buyer);
  constexpr int kThreads = 8;
  constexpr int kAddsPerThread = 10;
  std::vector<std::thread> threads;
  std::vector<int> statuses(kThreads * kAddsPerThread);
  for (int t = 0; t < kThreads; ++t) {
    // Each thread writes only its own slots, t * 10 + i, of statuses, so the vector needs no lock.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kAddsPerThread; ++i) {
        statuses[t * kAddsPerThread + i] =
            post("/api/v1/cart/items", {{"listing_id", "lst-003"}, {"quantity", 1}}, token).status;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int status : statuses) EXPECT_EQ(status, 200);
  Answer cart = get("/api/v1/cart", token);
  ASSERT_EQ(cart.body["items"].size(), 1u);
  EXPECT_EQ(cart.body["items"][0]["quantity"], kThreads * kAddsPerThread);
  // lst-003 is a made-to-order listing, and the cart line carries that flag.
  EXPECT_EQ(cart.body["items"][0]["is_made_to_order"], true);
}

}  // namespace
}  // namespace quilora::mock::testing
