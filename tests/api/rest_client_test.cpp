// The request forms against real failures: every error text, the decoding rules, redirects,
// the answer cap, and the safe encoding of ids and search terms.

#include <gtest/gtest.h>

#include <string>

#include "frontend/src/api/api.hpp"
#include "platform/async/async.hpp"
#include "tests/api/api_server_fixture.hpp"

namespace quilora::api {
namespace {

using namespace std::chrono_literals;
using mock::CannedResponse;
using testing::ApiTest;
using testing::block_on;

// Maps a result to its error message, or "<success>"; the auto parameter takes any result type
// with operator bool and error().
std::string error_of(auto result) {
  if (result) return "<success>";
  return result.error().message;
}

TEST_F(ApiTest, StatusAndDecodingFailuresCarryTheirTexts) {
  const std::string listing_url = base() + "/api/v1/listings/l1";
  struct Case {
    const char* name;
    CannedResponse answer;
    std::function<std::string()> call;
    std::string expected;
  };
  // A read, a write and a delete, because the same answer can pass one kind of call and fail
  // another.
  auto get = [] { return error_of(block_on(get_listing("l1"))); };
  auto post = [] { return error_of(block_on(add_to_cart("tok", "l1", 1))); };
  auto del = [] { return error_of(block_on(remove_featured("tok", "l1"))); };
  // An empty body, whether 204 or 200, fails decoding for all three kinds. "{}" satisfies a write
  // but not a read that needs fields. Trailing white space is allowed, but other trailing data
  // fails. Status failures read "HTTP code reason: body", with "<unknown status code>" for 599 and
  // the 0xFF byte replaced by the replacement character.
  const Case cases[] = {
      {"204 to a read", CannedResponse::empty(204), get,
       "error decoding response body for url (" + listing_url + ")"},
      {"204 to a write", CannedResponse::empty(204), post,
       "error decoding response body for url (" + base() + "/api/v1/cart/items)"},
      {"200 empty to a delete", CannedResponse::empty(200), del,
       "error decoding response body for url (" + base() + "/api/v1/admin/featured/l1)"},
      {"{} to a write is success", CannedResponse::json(200, "{}"), post, "<success>"},
      {"{} to a read misses fields", CannedResponse::json(200, "{}"), get,
       "error decoding response body for url (" + listing_url + ")"},
      {"trailing white space is fine", CannedResponse::json(201, "{} \r\n\t"), post, "<success>"},
      {"trailing data is not", CannedResponse::json(200, "{} x"), post,
       "error decoding response body for url (" + base() + "/api/v1/cart/items)"},
      {"not JSON", CannedResponse::json(200, "<html>"), post,
       "error decoding response body for url (" + base() + "/api/v1/cart/items)"},
      {"404 with empty body", CannedResponse::empty(404), get, "HTTP 404 Not Found: "},
      {"401 with a JSON body", CannedResponse::json(401, R"({"error": "Invalid token"})"), post,
       R"(HTTP 401 Unauthorized: {"error": "Invalid token"})"},
      {"500", CannedResponse::json(500, "boom"), get, "HTTP 500 Internal Server Error: boom"},
      {"unregistered status", CannedResponse::json(599, "x"), get,
       "HTTP 599 <unknown status code>: x"},
      {"body that is not UTF-8", CannedResponse::json(409, "a\xFF" "b"), post,
       "HTTP 409 Conflict: a\xEF\xBF\xBD" "b"},
  };
  for (const auto& c : cases) {
    // Each case gets a clean script, so an answer from an earlier case cannot leak in.
    server().reset();
    server().otherwise(c.answer);
    EXPECT_EQ(c.call(), c.expected) << c.name;
  }
}

TEST_F(ApiTest, AHugeErrorBodyIsCutBeforeItReachesTheText) {
  // 15 MiB, with a character of two bytes across the place where the text is cut.
  server().otherwise(CannedResponse::json(401, "\xC3\xA9" + std::string(15 << 20, 'x')));
  const std::string text = error_of(block_on(add_to_cart("tok", "l1", 1)));
  // shorten keeps 1999 characters of the body, é counted as one and never split, then adds "…":
  // 2000 characters in all, the shown-text limit.
  EXPECT_EQ(text, "HTTP 401 Unauthorized: \xC3\xA9" + std::string(1998, 'x') + "\u2026");
}

TEST_F(ApiTest, ATokenThatCannotBeAHeaderIsABuilderErrorAndNothingIsSent) {
  server().otherwise(CannedResponse::json(200, "{}"));
  // A newline and DEL (0x7F) cannot sit in a header value, so both fail as builder errors before
  // anything is sent.
  EXPECT_EQ(error_of(block_on(add_to_cart("line\nfeed", "l1", 1))), "builder error");
  EXPECT_EQ(error_of(block_on(seed_data("del\x7F"))), "builder error");
  EXPECT_EQ(server().request_count(), 0u);
  // An empty token and bytes above 0x7F still go out as they are.
  EXPECT_EQ(error_of(block_on(seed_data(""))), "<success>");
  EXPECT_EQ(error_of(block_on(seed_data("t\xC3\xA9"))), "<success>");
  const auto reqs = server().requests();
  ASSERT_EQ(reqs.size(), 2u);
  // The empty token still yields the header, as "Bearer " with its trailing space.
  EXPECT_EQ(reqs[0].header("authorization"), "Bearer ");
  EXPECT_EQ(reqs[1].header("authorization"), "Bearer t\xC3\xA9");
}

TEST_F(ApiTest, RedirectsStopAfterTenAndNeverCarryTheTokenToAnotherOrigin) {
  // The first answer redirects to /hop0; the chain adds `hops` more.
  auto chain = [this](int hops) {
    server().reset();
    // Answers the seed POST with a 307 to /hop0, so the chain starts on the same origin as the
    // original request.
    server().on("POST", "/api/v1/admin/seed", CannedResponse::redirect(307, "/hop0"));
    server().redirect_chain("/hop", hops, CannedResponse::json(200, "{}"), 307);
  };
  chain(10);  // eleven redirects: the eleventh names the URL it would have followed
  EXPECT_EQ(error_of(block_on(seed_data("tok"))),
            "error following redirect for url (" + base() + "/hop10)");
  chain(9);  // exactly ten
  // Ten followed redirects are still allowed; one more fails the call.
  EXPECT_EQ(error_of(block_on(seed_data("tok"))), "<success>");
  const auto reqs = server().requests();
  // The original request plus ten followed hops makes eleven requests, counted since chain(9)
  // reset the server.
  ASSERT_EQ(reqs.size(), 11u);
  for (const auto& r : reqs) {
    EXPECT_EQ(r.header("authorization"), "Bearer tok");  // same origin: kept
    EXPECT_EQ(r.body, "{}");  // 307 keeps method and body
  }

  // A second server on its own port, so its URLs are a different origin from the shared server.
  mock::ScriptableServer elsewhere;
  elsewhere.otherwise(CannedResponse::json(200, R"({"id":"c","items":[],"total_cents":0})"));
  server().reset();
  server().on("GET", "/api/v1/cart",
              CannedResponse::redirect(302, elsewhere.base_url() + "/api/v1/cart"));
  // A 302 to the other origin is followed and the cart decodes, but the token must be dropped on
  // the way.
  EXPECT_TRUE(block_on(get_cart(AuthState{"secret", "u", "n", "N", "buyer"})).has_value());
  ASSERT_EQ(elsewhere.request_count(), 1u);
  EXPECT_FALSE(elsewhere.requests()[0].has_header("authorization"));
}

TEST_F(ApiTest, AnswersAreCappedAtSixteenMebibytes) {
  const std::size_t cap = 16u * 1024 * 1024;
  // The closing quote makes the total cap + 1 bytes: cap - 1 letters between two quotes.
  std::string big = "\"" + std::string(cap - 1, 'a') + "\"";  // one byte over
  server().on("POST", "/api/v1/admin/seed", CannedResponse::json(200, big));
  server().on("POST", "/api/v1/cart/items", CannedResponse::json(400, big));
  // A success answer over the cap fails as a body error rather than a decode error.
  EXPECT_EQ(error_of(block_on(seed_data("tok"))), "request or response body error");
  // An error answer over the cap still reports its status, but its body text is empty.
  EXPECT_EQ(error_of(block_on(add_to_cart("tok", "l", 1))), "HTTP 400 Bad Request: ");
  big.resize(cap - 1);
  // The closing quote overwrites the last kept byte, so the body stays a valid JSON string after
  // resize.
  big.back() = '"';
  server().on("POST", "/api/v1/admin/seed", CannedResponse::json(200, big));
  EXPECT_EQ(error_of(block_on(seed_data("tok"))), "<success>");  // exactly the cap
}

TEST_F(ApiTest, IdsAreOnePathSegmentWhateverTheyHold) {
  server().otherwise(CannedResponse::json(200, "{}"));
  (void)block_on(remove_cart_item("tok", "../../checkout"));
  (void)block_on(delete_category("tok", "a/b c?d#e%f"));
  (void)block_on(get_shop_listings("x/..#"));
  (void)block_on(get_conversation(AuthState{"t", "u", "n", "N", "r"}, "\xC3\xA9/"));
  const auto reqs = server().requests();
  ASSERT_EQ(reqs.size(), 4u);
  // "/" becomes %2F, so "../../checkout" stays one segment under /items/; the dots themselves are
  // left unescaped.
  EXPECT_EQ(reqs[0].target, "/api/v1/cart/items/..%2F..%2Fcheckout");
  // "/", space, "?", "#" and "%" are each escaped, so no id can end the path, begin a query or
  // fragment, or fake an escape.
  EXPECT_EQ(reqs[1].target, "/api/v1/admin/categories/a%2Fb%20c%3Fd%23e%25f");
  // An id in the middle of a path is escaped the same way; "/listings" follows it unchanged.
  EXPECT_EQ(reqs[2].target, "/api/v1/shops/x%2F..%23/listings");
  // Non-ASCII bytes are escaped as well, each UTF-8 byte of é on its own.
  EXPECT_EQ(reqs[3].target, "/api/v1/messages/conversations/%C3%A9%2F");

  server().reset();
  // A bare "." or ".." would be read as a dot segment even with escaping, so it is refused with
  // kInvalidPathId; the guarded get_conversation gives only nullopt.
  for (const char* dots : {".", ".."}) {
    EXPECT_EQ(error_of(block_on(remove_featured("tok", dots))), kInvalidPathId);
    EXPECT_EQ(error_of(block_on(get_listing(dots))), kInvalidPathId);
    EXPECT_EQ(block_on(get_conversation(AuthState{"t", "u", "n", "N", "r"}, dots)), std::nullopt);
  }
  // Nothing reaches the server for any refused id.
  EXPECT_EQ(server().request_count(), 0u);
}

TEST_F(ApiTest, EveryIdThatNamesNoItemIsRefusedBeforeAnyRequest) {
  // "" would name the collection itself ("/api/v1/admin/featured/"), "." and ".." a level up.
  server().otherwise(CannedResponse::json(200, "{}"));
  // Answers the bare collection URL with a valid conversation, so an empty id that got through
  // would show up as "<value>" instead of the refusal.
  server().on("GET", "/api/v1/messages/conversations/",
              CannedResponse::json(200, R"(["c","u","s",null,"t",[]])"));
  const AuthState who{"t", "u", "n", "N", "admin"};
  struct Op {
    const char* name;
    std::function<std::string(const std::string&)> call;
  };
  const Op ops[] = {
      {"get_listing", [](const std::string& id) { return error_of(block_on(get_listing(id))); }},
      {"get_similar_listings",
       [](const std::string& id) { return error_of(block_on(get_similar_listings(id))); }},
      {"get_listing_reviews",
       [](const std::string& id) { return error_of(block_on(get_listing_reviews(id))); }},
      {"get_shop", [](const std::string& id) { return error_of(block_on(get_shop(id))); }},
      {"get_shop_listings",
       [](const std::string& id) { return error_of(block_on(get_shop_listings(id))); }},
      {"remove_cart_item",
       [](const std::string& id) { return error_of(block_on(remove_cart_item("tok", id))); }},
      {"delete_category",
       [](const std::string& id) { return error_of(block_on(delete_category("tok", id))); }},
      {"remove_featured",
       [](const std::string& id) { return error_of(block_on(remove_featured("tok", id))); }},
      // A guarded read has no text to give: no value, as for any failure.
      {"get_conversation",
       [&who](const std::string& id) {
         // Maps nullopt to kInvalidPathId so that the shared check below fits this operation too.
         return block_on(get_conversation(who, id)) ? std::string("<value>")
                                                    : std::string(kInvalidPathId);
       }},
  };
  for (const Op& op : ops) {
    for (const char* id : {"", ".", ".."}) {
      // Every operation must refuse all three ids, and the message names the operation and the id.
      EXPECT_EQ(op.call(id), kInvalidPathId) << op.name << "(\"" << id << "\")";
    }
  }
  EXPECT_EQ(server().request_count(), 0u);
  // Lists any stray request, so a failure shows which call sent one.
  for (const auto& r : server().requests()) ADD_FAILURE() << r.method << " " << r.target;
}

TEST_F(ApiTest, SearchTermsStayInsideTheirParameter) {
  server().otherwise(CannedResponse::json(200, R"({"results":[],"page":1,"per_page":20})"));
  (void)block_on(search_listings("rock & roll", 1, 20, "a=b&c", {}, 9));
  (void)block_on(search_listings("#1", 1, 20, {}, {}, {}));
  (void)block_on(search_listings("a+b%20", 1, 20, {}, {}, {}));
  const auto reqs = server().requests();
  ASSERT_EQ(reqs.size(), 3u);
  // "&" and "=" inside a value are escaped, so a search term or category cannot start or split a
  // parameter.
  EXPECT_EQ(reqs[0].target,
            "/api/v1/search?q=rock%20%26%20roll&page=1&per_page=20&category=a%3Db%26c&max_price=9");
  // "#" is escaped, so the term cannot start a fragment and cut off the rest of the query.
  EXPECT_EQ(reqs[1].target, "/api/v1/search?q=%231&page=1&per_page=20");
  // "+" and "%" are escaped too: "+" arrives as %2B, not a space, and a literal "%20" arrives as
  // %2520 instead of being read as an escape.
  EXPECT_EQ(reqs[2].target, "/api/v1/search?q=a%2Bb%2520&page=1&per_page=20");
}

TEST_F(ApiTest, ABodyStalledPastTenSecondsFailsTheCall) {
  using namespace platform::async;
  // The 200 stalls partway through its body, so decoding never finishes and the call must end as a
  // body error.
  server().on("GET", "/api/v1/listings/ok", CannedResponse::stalled_body(200, "{\"id\":"));
  // The 503's partial body is dropped, leaving its status text with an empty body.
  server().on("GET", "/api/v1/listings/gone", CannedResponse::stalled_body(503, "partial"));
  std::string ok_text, failed_text;
  TaskGroup group;
  // The lambda takes no captures and gets the string as a parameter, so the reference lives in the
  // coroutine frame. Captures would live in the lambda object, which is destroyed once the spawn
  // argument is evaluated.
  group.spawn([](std::string& out) -> Task<void> {
    out = error_of(co_await get_listing("ok"));
  }(ok_text));
  group.spawn([](std::string& out) -> Task<void> {
    out = error_of(co_await get_listing("gone"));
  }(failed_text));
  const auto started = std::chrono::steady_clock::now();
  // Drives both spawned tasks until no work is left.
  run_until_idle();
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(ok_text, "request or response body error");
  EXPECT_EQ(failed_text, "HTTP 503 Service Unavailable: ");
  // The lower bound shows the calls did not fail before about ten seconds; 30 s bounds the whole
  // run.
  EXPECT_GE(took, 9s);
  EXPECT_LT(took, 30s);
}

TEST_F(ApiTest, DroppingTheAwaitingTaskAbandonsTheRequest) {
  using namespace platform::async;
  server().on("GET", "/api/v1/listings/slow", CannedResponse::stalled_body(200, "{"));
  bool delivered = false;
  {
    TaskGroup page;
    page.spawn([](bool& delivered) -> Task<void> {
      (void)co_await get_listing("slow");
      delivered = true;
    }(delivered));
    // Waits until the request has reached the server, so the drop below abandons a request already
    // in flight.
    ASSERT_TRUE(server().wait_for_requests(1, 5s));
  }
  // Leaving the block destroyed the TaskGroup; the server must then see the connection close
  // within ten seconds.
  EXPECT_TRUE(server().wait_for_open_connections(0, 10s));
  // Running the loop after the drop shows that the abandoned task is never resumed, so nothing is
  // delivered.
  run_until_idle();
  EXPECT_FALSE(delivered);
}

}  // namespace
}  // namespace quilora::api
