/*
 * Checks route_path, which prints a Route as a path, and parses each printed text back. Each row
 * states both the exact text and the route that text parses to, which may differ from the route
 * printed. The tables cover fixed pages, percent encoding of id segments and the query carried as
 * written. A last test shows the one printed text that does not parse at all.
 */
#include "frontend/src/lib/route/route_path.hpp"

#include <gtest/gtest.h>

#include "frontend/src/lib/route/parse_route.hpp"
#include "tests/unit/route/route_test_support.hpp"

namespace quilora {
namespace {

using Segs = std::vector<std::string>;

// reparsed differs from route where printing is lossy, such as an id with '/' or an empty id.
struct PrintCase {
  Route route;
  std::string path;
  Route reparsed;  // what the printed text parses back to
};

// Delegates to the shared Route printer, so a failing row shows the alternative index and its
// fields.
void PrintTo(const PrintCase& c, std::ostream* os) { PrintTo(c.route, os); }

class RoutePath : public testing::TestWithParam<PrintCase> {};

// Checks the exact printed text first, then that the same text parses to reparsed.
TEST_P(RoutePath, PrintsAndParsesBack) {
  const PrintCase& c = GetParam();
  EXPECT_EQ(route_path(c.route), c.path);
  const auto parsed = parse_route(c.path);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(*parsed, c.reparsed);
}

// Every route without fields prints to its fixed path and parses back unchanged.
INSTANTIATE_TEST_SUITE_P(
    FixedRoutes, RoutePath,
    testing::Values(PrintCase{Home{}, "/", Home{}}, PrintCase{CartPage{}, "/cart", CartPage{}},
                    PrintCase{CheckoutPage{}, "/checkout", CheckoutPage{}},
                    PrintCase{DownloadsPage{}, "/downloads", DownloadsPage{}},
                    PrintCase{LoginPage{}, "/login", LoginPage{}},
                    PrintCase{RegisterPage{}, "/register", RegisterPage{}},
                    PrintCase{AccountPage{}, "/account", AccountPage{}},
                    PrintCase{MyListingsPage{}, "/account/listings", MyListingsPage{}},
                    PrintCase{OrdersPage{}, "/account/orders", OrdersPage{}},
                    PrintCase{MessagesPage{}, "/account/messages", MessagesPage{}},
                    PrintCase{AdminDashboard{}, "/admin", AdminDashboard{}},
                    PrintCase{TermsPage{}, "/terms", TermsPage{}},
                    PrintCase{PrivacyPage{}, "/privacy", PrivacyPage{}}));

// Space, non-ASCII bytes, '?', '#', quote, <>^`{} and control bytes are encoded with uppercase
// hex. '/', '%' and +&=; are left literal. So "a/b" reparses as three segments, "%41" reparses as
// "A", and "50%" survives because its '%' is not followed by two hex digits. The empty id prints
// "/listings/", whose trailing slash is dropped, so it reparses as NotFound. NotFound segments are
// joined with '/', and a final empty segment becomes a trailing slash that parsing drops.
INSTANTIATE_TEST_SUITE_P(
    PathEncoding, RoutePath,
    testing::Values(
        PrintCase{ProductPage{"abc"}, "/listings/abc", ProductPage{"abc"}},
        PrintCase{ProductPage{"a b"}, "/listings/a%20b", ProductPage{"a b"}},
        PrintCase{ProductPage{"ü"}, "/listings/%C3%BC", ProductPage{"ü"}},
        PrintCase{ProductPage{"a?b"}, "/listings/a%3Fb", ProductPage{"a?b"}},
        PrintCase{ProductPage{"a#b\"<>^`{}"}, "/listings/a%23b%22%3C%3E%5E%60%7B%7D",
                  ProductPage{"a#b\"<>^`{}"}},
        PrintCase{ProductPage{std::string("\x01\x7F", 2)}, "/listings/%01%7F",
                  ProductPage{std::string("\x01\x7F", 2)}},
        PrintCase{ProductPage{"a/b"}, "/listings/a/b", NotFoundPage{Segs{"listings", "a", "b"}}},
        PrintCase{ProductPage{"%41"}, "/listings/%41", ProductPage{"A"}},
        PrintCase{ProductPage{"50%"}, "/listings/50%", ProductPage{"50%"}},
        PrintCase{ProductPage{"+&=;"}, "/listings/+&=;", ProductPage{"+&=;"}},
        PrintCase{ProductPage{""}, "/listings/", NotFoundPage{Segs{"listings"}}},
        PrintCase{ShopPage{"my shop"}, "/shops/my%20shop", ShopPage{"my shop"}},
        PrintCase{CategoryPage{"home-decor"}, "/categories/home-decor", CategoryPage{"home-decor"}},
        PrintCase{NotFoundPage{Segs{"a", "b"}}, "/a/b", NotFoundPage{Segs{"a", "b"}}},
        PrintCase{NotFoundPage{Segs{"x y", ""}}, "/x%20y/", NotFoundPage{Segs{"x y"}}}));

// The query is carried as written in the path, so a parsed query prints back byte for byte.
INSTANTIATE_TEST_SUITE_P(
    QueryEncoding, RoutePath,
    testing::Values(PrintCase{SearchPage{""}, "/search?", SearchPage{""}},
                    PrintCase{SearchPage{"q=red%20vase"}, "/search?q=red%20vase",
                              SearchPage{"q=red%20vase"}},
                    PrintCase{SearchPage{"q=red vase"}, "/search?q=red%20vase",
                              SearchPage{"q=red%20vase"}},
                    PrintCase{SearchPage{"q=a#b"}, "/search?q=a%23b", SearchPage{"q=a%23b"}},
                    PrintCase{SearchPage{"q=a&b=c+d"}, "/search?q=a&b=c+d", SearchPage{"q=a&b=c+d"}},
                    PrintCase{SearchPage{"q=?^`{}%"}, "/search?q=?^`{}%", SearchPage{"q=?^`{}%"}},
                    PrintCase{SearchPage{"q=ü"}, "/search?q=%C3%BC", SearchPage{"q=%C3%BC"}}));

// NotFoundPage with no segments prints the empty text, and the empty text lacks the leading slash
// parsing needs.
TEST(RoutePathEmpty, NotFoundWithoutSegmentsPrintsTextThatDoesNotParse) {
  EXPECT_EQ(route_path(NotFoundPage{}), "");
  EXPECT_FALSE(parse_route(route_path(NotFoundPage{})).has_value());
}

}  // namespace
}  // namespace quilora
