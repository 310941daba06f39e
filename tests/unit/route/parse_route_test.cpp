/*
 * Checks parse_route, which turns a path text into one Route alternative. Parameterised tables
 * pair a path with its expected route: one case per alternative, then the handling of slashes,
 * queries and fragments, then percent decoding of segments. Failure tests show that only a missing
 * leading slash fails, always with one fixed message. A randomised run checks that claim over
 * arbitrary bytes and that whatever parses prints, through route_path, to a text that parses
 * again.
 */
#include "frontend/src/lib/route/parse_route.hpp"
#include "frontend/src/lib/route/route_path.hpp"

#include <gtest/gtest.h>

#include <random>

#include "tests/unit/route/route_test_support.hpp"

namespace quilora {
namespace {

// One table row: the input path and the route it must parse to.
struct ParseCase {
  std::string path;
  Route expected;
};

// Names a failing parameter by its input path, since the path alone identifies the case.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.path; }

class ParseRoute : public testing::TestWithParam<ParseCase> {};

// Parsing must succeed and give exactly the expected alternative with its fields.
TEST_P(ParseRoute, GivesTheRoute) {
  const auto parsed = parse_route(GetParam().path);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, GetParam().expected);
}

using Segs = std::vector<std::string>;

// Each alternative is reached once. A path matching no pattern becomes NotFoundPage holding the
// split segments, and the search page keeps the text after '?' without the '?' itself.
INSTANTIATE_TEST_SUITE_P(
    EveryVariant, ParseRoute,
    testing::Values(ParseCase{"/", Home{}}, ParseCase{"/listings/abc", ProductPage{"abc"}},
                    ParseCase{"/shops/s-1", ShopPage{"s-1"}},
                    ParseCase{"/search?q=vase", SearchPage{"q=vase"}},
                    ParseCase{"/categories/ceramics", CategoryPage{"ceramics"}},
                    ParseCase{"/cart", CartPage{}}, ParseCase{"/checkout", CheckoutPage{}},
                    ParseCase{"/downloads", DownloadsPage{}}, ParseCase{"/login", LoginPage{}},
                    ParseCase{"/register", RegisterPage{}}, ParseCase{"/account", AccountPage{}},
                    ParseCase{"/account/listings", MyListingsPage{}},
                    ParseCase{"/account/orders", OrdersPage{}},
                    ParseCase{"/account/messages", MessagesPage{}},
                    ParseCase{"/admin", AdminDashboard{}}, ParseCase{"/terms", TermsPage{}},
                    ParseCase{"/privacy", PrivacyPage{}},
                    ParseCase{"/nowhere", NotFoundPage{Segs{"nowhere"}}}));

// Rules traced by these rows: a query or fragment after "/" still gives Home. One trailing slash
// is dropped ("/cart/" gives CartPage), but a second leaves an empty segment ("/cart//" gives
// ["cart",""]). Matching is case-sensitive, and "/listings//" gives a product with an empty id.
// '#' ends the path before any later '?', while a second '?' stays inside the query.
INSTANTIATE_TEST_SUITE_P(
    SlashesQueriesAndFragments, ParseRoute,
    testing::Values(ParseCase{"/?q=x", Home{}}, ParseCase{"/#top", Home{}},
                    ParseCase{"//", NotFoundPage{Segs{""}}},
                    ParseCase{"/a//b", NotFoundPage{Segs{"a", "", "b"}}},
                    ParseCase{"/cart/", CartPage{}},
                    ParseCase{"/cart//", NotFoundPage{Segs{"cart", ""}}},
                    ParseCase{"/Cart", NotFoundPage{Segs{"Cart"}}},
                    ParseCase{"/listings/", NotFoundPage{Segs{"listings"}}},
                    ParseCase{"/listings//", ProductPage{""}},
                    ParseCase{"/listings/a/b", NotFoundPage{Segs{"listings", "a", "b"}}},
                    ParseCase{"/categories/ceramics?sort=new", CategoryPage{"ceramics"}},
                    ParseCase{"/account/listings/", MyListingsPage{}},
                    ParseCase{"/account/foo", NotFoundPage{Segs{"account", "foo"}}},
                    ParseCase{"/account/orders/x", NotFoundPage{Segs{"account", "orders", "x"}}},
                    ParseCase{"/listings/x#frag?y", ProductPage{"x"}},
                    ParseCase{"/search", SearchPage{""}},
                    ParseCase{"/search/?q=1", SearchPage{"q=1"}},
                    ParseCase{"/search?a?b", SearchPage{"a?b"}},
                    ParseCase{"/search/x?q=1", NotFoundPage{Segs{"search", "x"}}}));

// Segments are decoded one by one after the split; the query is handed on as written, so the
// search page's own decoder is the only one that touches it.
INSTANTIATE_TEST_SUITE_P(
    Decoding, ParseRoute,
    testing::Values(ParseCase{"/listings/a%20b", ProductPage{"a b"}},
                    ParseCase{"/listings/a%2Fb", ProductPage{"a/b"}},
                    ParseCase{"/listings/a%2fb", ProductPage{"a/b"}},
                    ParseCase{"/listings/50%", ProductPage{"50%"}},
                    ParseCase{"/listings/%4", ProductPage{"%4"}},
                    ParseCase{"/listings/%zz1", ProductPage{"%zz1"}},
                    ParseCase{"/listings/%FF", ProductPage{"%FF"}},
                    ParseCase{"/listings/%C3%BC", ProductPage{"ü"}},
                    ParseCase{"/listings/%C3", ProductPage{"%C3"}},
                    // Overlong form, surrogate, above U+10FFFF: not UTF-8, kept undecoded.
                    ParseCase{"/listings/%C0%80", ProductPage{"%C0%80"}},
                    ParseCase{"/listings/%ED%A0%80", ProductPage{"%ED%A0%80"}},
                    ParseCase{"/listings/%F4%90%80%80", ProductPage{"%F4%90%80%80"}},
                    ParseCase{"/listings/%F0%9F%87%AC", ProductPage{"\U0001F1EC"}},
                    ParseCase{"/listings/a%00b", ProductPage{std::string("a\0b", 3)}},
                    ParseCase{"/listings/a+b", ProductPage{"a+b"}},
                    ParseCase{"/listings/%2541", ProductPage{"%41"}},
                    ParseCase{"/c%61rt", CartPage{}},
                    ParseCase{"/%FF/%41", NotFoundPage{Segs{"%FF", "A"}}},
                    ParseCase{"/search?q=red%20vase&page=2#top", SearchPage{"q=red%20vase&page=2"}},
                    ParseCase{"/search?q=a%26b", SearchPage{"q=a%26b"}},
                    ParseCase{"/search?q=%FF+x", SearchPage{"q=%FF+x"}}));

// Any text whose first byte is not '/' fails, including a leading space or a bare query. The error
// text never varies with the input.
TEST(ParseRouteFailure, OnlyTextsWithoutLeadingSlashFail) {
  for (std::string_view path : {"", "cart", "?q=x", "#top", " /cart", "listings/abc"}) {
    const auto parsed = parse_route(path);
    ASSERT_FALSE(parsed.has_value()) << path;
    EXPECT_EQ(parsed.error().text(), "Route did not match:\nAttempted Matches:\n");
  }
}

// The fixed seed makes every run try the same 20000 paths.
TEST(ParseRouteFailure, ArbitraryBytesNeverCrashAndLeadingSlashAlwaysParses) {
  std::mt19937 rng(20240611);
  using namespace std::string_literals;
  // The s suffix keeps the embedded NUL byte as part of the alphabet. A plain literal would end at
  // \x00.
  const std::string alphabet = "/%?#+&=aAfF09 \xC3\xBC\xFF\x00"s;
  for (int round = 0; round < 20000; ++round) {
    std::string path;
    // Lengths run from 0 to 23, so the empty path, which must fail, comes up too.
    const int length = static_cast<int>(rng() % 24);
    for (int i = 0; i < length; ++i) {
      // Mostly bytes that steer the grammar, now and then any byte at all.
      path.push_back(rng() % 4 == 0 ? static_cast<char>(rng() % 256)
                                    : alphabet[rng() % alphabet.size()]);
    }
    const auto parsed = parse_route(path);
    // Parsing succeeds exactly when the path is non-empty and starts with '/'. PrintToString
    // escapes the raw bytes in the failure message.
    ASSERT_EQ(parsed.has_value(), !path.empty() && path[0] == '/') << testing::PrintToString(path);
    // Whatever a parse gives prints to a text that parses again.
    if (parsed.has_value()) {
      // Only success of the reparse is checked, not equality. Some routes print to a text that
      // parses to a different route, such as a product id holding '/'.
      EXPECT_TRUE(parse_route(route_path(*parsed)).has_value());
    }
  }
}

}  // namespace
}  // namespace quilora
