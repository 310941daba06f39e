/*
 * Checks parse_url and percent_encode_component against tables of inputs and expected results.
 * Each normalisation row either compares href() of the parsed URL with the expected text or
 * expects no value at all. Relative references are resolved against a fixed base, and same_origin
 * is compared across differences in default port, host case, scheme and port.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/http/url.hpp"

namespace platform::http {
namespace {

// One row of the normalisation table, pairing a raw input with the href() it must produce.
struct Case {
  const char* input;
  std::optional<std::string> href;  // nullopt: the parser fails
};

TEST(Url, NormalisesLikeTheUrlStandard) {
  // Rows cover lowercasing of scheme and host, dropping default ports, trimming outer spaces and
  // removing inner tab, CR and LF, and percent-encoding that differs by part: an apostrophe stays
  // in the path but is encoded in the query. They also cover dot segments including the encoded
  // %2e form, backslashes read as slashes for http, short and hex IPv4 forms, IPv6 compression,
  // and non-special schemes kept as written.
  const Case cases[] = {
      {"http://127.0.0.1:3000/api/v1/listings?page=1&per_page=8",
       "http://127.0.0.1:3000/api/v1/listings?page=1&per_page=8"},
      {"HTTP://Example.COM:80/a", "http://example.com/a"},
      {"https://h:443", "https://h/"},
      {"  http://h/a\tb\nc\r  ", "http://h/abc"},
      {"http://h/a b\"<>`{}", "http://h/a%20b%22%3C%3E%60%7B%7D"},
      {"http://h/caf\xC3\xA9?q=caf\xC3\xA9 x", "http://h/caf%C3%A9?q=caf%C3%A9%20x"},
      {"http://h/a'?q='\"", "http://h/a'?q=%27%22"},
      {"http://h/p?a=1&b=%41#frag ment", "http://h/p?a=1&b=%41#frag%20ment"},
      {"http://h/a/./b/../c/%2e%2E/d", "http://h/a/d"},
      {"http://h/a/..", "http://h/"},
      {"http://h\\a\\b", "http://h/a/b"},
      {"http://h//api/v1", "http://h//api/v1"},
      {"http:///api/v1/x", "http://api/v1/x"},
      {"http://127.1:8080/", "http://127.0.0.1:8080/"},
      {"http://0x7f.0.0.1/", "http://127.0.0.1/"},
      {"http://user:pa ss@h/", "http://user:pa%20ss@h/"},
      {"http://[::1]:9/x", "http://[::1]:9/x"},
      {"http://[0:0::1]/", "http://[::1]/"},
      {"http://[::FFFF:127.0.0.1]/", "http://[::ffff:7f00:1]/"},
      {"http://[1:0:0:2::3:0]/", "http://[1::2:0:0:3:0]/"},
      {"http://[1:2:3:4:5:6:7:0]/", "http://[1:2:3:4:5:6:7:0]/"},
      {"http://[::1%25eth0]/", std::nullopt},
      {"http://[1::2::3]/", std::nullopt},
      {"ftp://files.example/x", "ftp://files.example/x"},
      {"localhost:3000/api/v1/x", "localhost:3000/api/v1/x"},
      {"mailto:a@b", "mailto:a@b"},
      {"", std::nullopt},
      {"/api/v1/listings", std::nullopt},
      {"http://", std::nullopt},
      {"http://h:99999/", std::nullopt},
      {"http://h:12a/", std::nullopt},
      {"http://exa mple/", std::nullopt},
      {"http://256.0.0.1/", std::nullopt},
      {"http://user@/x", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto url = parse_url(c.input);
    if (!c.href) {
      // A wrongly accepted input also prints the href it produced.
      EXPECT_FALSE(url.has_value()) << c.input << " -> " << (url ? url->href() : "");
    } else {
      // ASSERT rather than EXPECT, because the next line dereferences url.
      ASSERT_TRUE(url.has_value()) << c.input;
      EXPECT_EQ(url->href(), *c.href) << c.input;
    }
  }
}

TEST(Url, ResolvesRedirectTargetsAgainstTheCurrentUrl) {
  // The base has a non-default port, a query and a fragment, so each row shows which of them a
  // reference keeps. A path reference keeps the port and drops the query and fragment, while a
  // fragment-only reference keeps the query.
  const auto base = parse_url("http://h:81/a/b/c?x=1#f");
  ASSERT_TRUE(base);
  // With the base's own scheme, "http:rel" and "http:/other" are read as relative. With another
  // scheme, "https:/other" takes other as its host.
  const std::pair<const char*, const char*> cases[] = {
      {"d", "http://h:81/a/b/d"},
      {"../d?y", "http://h:81/a/d?y"},
      {"/d", "http://h:81/d"},
      {"//other/z", "http://other/z"},
      {"?q", "http://h:81/a/b/c?q"},
      {"#g", "http://h:81/a/b/c?x=1#g"},
      {"https://s/", "https://s/"},
      {"http:rel", "http://h:81/a/b/rel"},
      {"http:/other", "http://h:81/other"},  // a browser stays on the site
      {"http:\\\\other\\z", "http://other/z"},
      {"https:/other", "https://other/"},
  };
  for (const auto& [input, expected] : cases) {
    // The ASSERT above guarantees base holds a value before it is dereferenced here.
    const auto url = parse_url(input, &*base);
    ASSERT_TRUE(url) << input;
    EXPECT_EQ(url->href(), expected) << input;
  }
  // An explicit :80 and an omitted port count as the same origin for http, and host case is
  // ignored.
  EXPECT_TRUE(parse_url("http://h:80/x")->same_origin(*parse_url("http://H/y")));
  EXPECT_FALSE(parse_url("http://h/x")->same_origin(*parse_url("https://h/x")));
  EXPECT_FALSE(parse_url("http://h/x")->same_origin(*parse_url("http://h:81/x")));
}

TEST(Url, ComponentEncodingKeepsOnlyUnreservedBytes) {
  // Only letters, digits and - . _ ~ pass through unchanged. Every other byte, including '%', '+',
  // '/' and each byte of a non-ASCII sequence, becomes %XX with uppercase hex digits.
  EXPECT_EQ(percent_encode_component("abc-._~XYZ09"), "abc-._~XYZ09");
  EXPECT_EQ(percent_encode_component("a/b?c#d%e f&g=h+\xC3\xA9"),
            "a%2Fb%3Fc%23d%25e%20f%26g%3Dh%2B%C3%A9");
}

}  // namespace
}  // namespace platform::http
