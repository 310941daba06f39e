/*
 * Checks that a URL stored with remember_url comes back from recall_url as if parsed anew: same
 * href, same whole URL on the curl handle and same origin, yet a new handle at each recall;
 * origins differ between texts, and a text never stored recalls nothing.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <string>

#include "platform/http/recent_urls.hpp"

namespace platform::http {
namespace {

std::string whole(const ConnectTarget& t) {
  char* text = nullptr;
  if (curl_url_get(t.handle(), CURLUPART_URL, &text, 0) != CURLUE_OK) return "<none>";
  std::string out(text);
  curl_free(text);
  return out;
}

TEST(RecentUrls, ARepeatReadsAsTheFirstReadOnAHandleOfItsOwn) {
  // An IPv4 host, a mixed-case host with a dot segment and a UTF-8 query plus fragment, and an
  // IPv6 literal.
  const std::string texts[] = {"http://127.0.0.1:3000/api/v1/listings/l1",
                               "https://Shop.Example:8443/a/../b?q=caf\xC3\xA9#top",
                               "http://[::1]:9/x"};
  for (const auto& text : texts) {
    const auto url = parse_url(text);
    ASSERT_TRUE(url) << text;
    const auto target = ConnectTarget::from(*url);
    ASSERT_TRUE(target) << text;
    remember_url(text, *url, *target);
  }
  for (const auto& text : texts) {
    const auto fresh = parse_url(text);
    const auto fresh_target = ConnectTarget::from(*fresh);
    const auto again = recall_url(text);
    const auto once_more = recall_url(text);
    ASSERT_TRUE(again && once_more) << text;
    EXPECT_EQ(again->url.href(), fresh->href());
    EXPECT_EQ(whole(again->target), whole(*fresh_target));
    EXPECT_TRUE(again->target.same_origin(*fresh_target)) << text;
    EXPECT_NE(again->target.handle(), once_more->target.handle());
  }
  EXPECT_FALSE(recall_url(texts[0])->target.same_origin(recall_url(texts[2])->target));
  EXPECT_FALSE(recall_url("http://127.0.0.1:3000/api/v1/listings/l2"));
}

}  // namespace
}  // namespace platform::http
