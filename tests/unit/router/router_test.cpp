// The router over a small route type: history, outlet, same-page changes, the link rule and
// parse failures.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/router/router.hpp"
#include "platform/testing/test_app.hpp"

using namespace platform::reactive;
using namespace platform::router;
using platform::async::run_until_idle;
using platform::testing::TestApp;

namespace {

// A route type smaller than the app's own, enough to exercise the router. Each alternative has
// defaulted equality, so values compare field by field.
struct HomeRoute {
  bool operator==(const HomeRoute&) const = default;
};
struct ItemRoute {
  std::string id;
  bool operator==(const ItemRoute&) const = default;
};
struct MissingRoute {
  std::string path;
  bool operator==(const MissingRoute&) const = default;
};
using Route = std::variant<HomeRoute, ItemRoute, MissingRoute>;

// Fails with "no leading slash" when the path is empty or lacks its leading slash; the boundary
// test expects that text after its prefix. "/items/" is 7 characters, so substr(7) takes the rest
// as the id: "/items/" alone gives an empty id and "/items/a/b" gives "a/b". Any other path
// becomes MissingRoute with the full text.
platform::Expected<Route, std::string> parse(const std::string& path) {
  if (path.empty() || path[0] != '/') return platform::unexpected(std::string("no leading slash"));
  if (path == "/") return Route(HomeRoute{});
  if (path.starts_with("/items/")) return Route(ItemRoute{path.substr(7)});
  return Route(MissingRoute{path});
}

// Inverse of parse for the routes it produces. An item id is appended without encoding.
std::string print(const Route& r) {
  if (std::holds_alternative<HomeRoute>(r)) return "/";
  if (auto* item = std::get_if<ItemRoute>(&r)) return "/items/" + item->id;
  return std::get<MissingRoute>(r).path;
}

struct ItemProps {
  std::string id;
  bool operator==(const ItemProps&) const = default;
};

// views counts clicks on the .view button and shows the count. It tells whether the component
// instance, and its state, survived a route change. The .home button pushes a Route value through
// the typed navigator rather than a path text.
Element ItemPage(const ItemProps& props) {
  auto views = use_signal(0);
  auto nav = use_route_navigator<Route>();
  return div({cls("item")}, span({cls("id")}, props.id),
             button({cls("view"), on_click([views] { views.set(views.peek() + 1); })}, std::to_string(views.get())),
             button({cls("home"), on_click([nav] { nav.push(HomeRoute{}); })}, "home"));
}

// The .bad button pushes "relative", which parse rejects for lacking a leading slash.
Element HomePage() {
  auto nav = use_navigator();
  return div({cls("home-page")}, a({href("/items/a"), cls("to-a")}, "a"),
             button({cls("bad"), on_click([nav] { nav.push("relative"); })}, "bad"));
}

struct MissingProps {
  std::string path;
  bool operator==(const MissingProps&) const = default;
};
Element MissingPage(const MissingProps& props) { return p({cls("missing")}, props.path); }

// Both item routes map to the same ItemPage component function, with only the id in the props. The
// same-page test relies on this. Home is the fallback, and HomeRoute is the only alternative left
// to reach it.
Element render(const Route& r) {
  if (auto* item = std::get_if<ItemRoute>(&r)) return component(ItemPage, {item->id});
  if (auto* missing = std::get_if<MissingRoute>(&r)) return component(MissingPage, {missing->path});
  return component(HomePage);
}

// Records the URLs handed to the link hooks, one list per hook.
struct Opened {
  std::vector<std::string> external;
  std::vector<std::string> downloads;
};

// opened is a raw pointer. Each test declares its Opened before its TestApp, so the record
// outlives the app.
struct AppProps {
  Opened* opened;
  bool operator==(const AppProps&) const = default;
};

// The first LinkHooks lambda fills external and the second fills downloads; the LinkRule counts
// depend on that order. The nav links sit outside the error boundary, so they stay on screen when
// the router fails.
Element App(const AppProps& props) {
  Opened* opened = props.opened;
  RouterConfig<Route> config{parse, print, render,
                             LinkHooks{[opened](const std::string& u) { opened->external.push_back(u); },
                                       [opened](const std::string& u) { opened->downloads.push_back(u); }}};
  return div(
      nav({cls("links")}, a({href("/items/b"), cls("to-b")}, "b"), a({href("/downloads/app.zip"), cls("dl")}, "dl"),
          a({href("#"), cls("hash")}, "#"), a({href("https://example.org/x"), cls("ext")}, "ext"),
          a({href("javascript:alert(1)"), cls("js")}, "js"), a({href("/nowhere/x"), cls("nowhere")}, "nowhere")),
      error_boundary(router(std::move(config)), [](const BoundaryError& e) {
        // Shows the boundary's message. The retry link clears the error on click and also targets
        // "/".
        return div({cls("card")}, span({cls("msg")}, e.message()),
                   a({href("/"), cls("retry"), on_click([e] { e.clear(); })}, "Try Again"));
      }));
}

// The scroll-to-top count starts at 0 and rises by one for each change to a new path, whether from
// a link or from a value push. Clicking a link to the current path leaves it unchanged.
TEST(Router, StartsAtTheRootAndFollowsLinksInsideTheWindow) {
  Opened opened;
  TestApp app(component(App, {&opened}));
  auto& dom = app.dom();
  EXPECT_EQ(dom.current_path(), "/");
  EXPECT_TRUE(dom.exists(".home-page"));
  EXPECT_EQ(dom.scrolls_to_top(), 0u);
  dom.click(".to-a");
  run_until_idle();
  EXPECT_EQ(dom.current_path(), "/items/a");
  EXPECT_EQ(dom.text(".id"), "a");
  EXPECT_EQ(dom.scrolls_to_top(), 1u);  // a new page opens at its top
  dom.click(".to-b");
  run_until_idle();
  EXPECT_EQ(dom.scrolls_to_top(), 2u);
  dom.click(".to-b");  // the same path again: the page stays where it is
  run_until_idle();
  EXPECT_EQ(dom.scrolls_to_top(), 2u);
  dom.click(".home");  // navigation by value
  run_until_idle();
  EXPECT_EQ(dom.current_path(), "/");
  EXPECT_EQ(dom.scrolls_to_top(), 3u);
}

// Moving from /items/a to /items/b keeps the same DOM node and the view count of 1, with only the
// id prop changed. Passing through the missing page unmounts ItemPage, so returning to an item
// starts again at 0.
TEST(Router, AChangeWithinOnePageKeepsTheComponentAndGivesItNewProps) {
  Opened opened;
  TestApp app(component(App, {&opened}));
  auto& dom = app.dom();
  dom.click(".to-a");
  run_until_idle();
  dom.click(".view");
  run_until_idle();
  const auto item_node = dom.get(".item").id();
  dom.click(".to-b");
  run_until_idle();
  EXPECT_EQ(dom.text(".id"), "b");
  EXPECT_EQ(dom.text(".view"), "1");  // same component, state kept
  EXPECT_EQ(dom.get(".item").id(), item_node);

  dom.click(".nowhere");  // another page replaces it
  run_until_idle();
  EXPECT_EQ(dom.text(".missing"), "/nowhere/x");
  dom.click(".to-b");
  run_until_idle();
  EXPECT_EQ(dom.text(".view"), "0");
}

// Each row starts a fresh app at /items/a and clicks one link. "#" and the script link do nothing,
// a download goes to its hook without navigating, and an external URL goes to its hook. An unknown
// in-app path still navigates and shows the missing page.
TEST(Router, LinkRule) {
  struct Case {
    const char* selector;
    const char* path_after;
    std::size_t external;
    std::size_t downloads;
  };
  const std::vector<Case> cases = {
      {".hash", "/items/a", 0, 0},
      {".dl", "/items/a", 0, 1},
      {".ext", "/items/a", 1, 0},
      {".js", "/items/a", 0, 0},
      {".nowhere", "/nowhere/x", 0, 0},
  };
  for (const auto& c : cases) {
    Opened opened;
    TestApp app(component(App, {&opened}));
    app.dom().click(".to-a");
    run_until_idle();
    app.dom().click(c.selector);
    run_until_idle();
    EXPECT_EQ(app.dom().current_path(), c.path_after) << c.selector;
    EXPECT_EQ(opened.external.size(), c.external) << c.selector;
    EXPECT_EQ(opened.downloads.size(), c.downloads) << c.selector;
  }
  // "/downloads" itself is a page while paths under it are downloads. The scheme test ignores case
  // ("HTTPS"), mailto is external, and a file URL or relative text is ignored.
  EXPECT_EQ(classify_link(""), LinkAction::Ignore);
  EXPECT_EQ(classify_link("/downloads"), LinkAction::Navigate);
  EXPECT_EQ(classify_link("/downloads/SHA256SUMS"), LinkAction::Download);
  EXPECT_EQ(classify_link("HTTPS://example.org"), LinkAction::External);
  EXPECT_EQ(classify_link("mailto:a@b.c"), LinkAction::External);
  EXPECT_EQ(classify_link("file:///etc/passwd"), LinkAction::Ignore);
  EXPECT_EQ(classify_link("cart"), LinkAction::Ignore);
}

// follow_link classifies its target as a click would. The download leaves the path at /items/c,
// and the empty target is ignored.
TEST(Router, FollowingATargetByHandActsAsAClickOnSuchALink) {
  Opened opened;
  TestApp app(component(App, {&opened}));
  app.runtime().follow_link("/items/c");
  run_until_idle();
  EXPECT_EQ(app.dom().current_path(), "/items/c");
  EXPECT_EQ(app.dom().text(".id"), "c");
  app.runtime().follow_link("/downloads/app.tar.gz");
  app.runtime().follow_link("");
  run_until_idle();
  EXPECT_EQ(app.dom().current_path(), "/items/c");
  EXPECT_EQ(opened.downloads, std::vector<std::string>{"/downloads/app.tar.gz"});
}

// A pushed path that fails to parse raises an error the boundary catches. Its message is "Failed
// to parse route " followed by parse's own error text. Try Again clears the error and its link
// leads back to "/".
TEST(Router, APathThatDoesNotParseReachesTheBoundaryAndTryAgainShowsTheRoot) {
  Opened opened;
  TestApp app(component(App, {&opened}));
  auto& dom = app.dom();
  dom.click(".bad");
  run_until_idle();
  EXPECT_EQ(dom.text(".msg"), "Failed to parse route no leading slash");
  EXPECT_TRUE(dom.exists(".links"));  // outside the boundary all stays
  dom.click(".retry");
  run_until_idle();
  EXPECT_FALSE(dom.exists(".card"));
  EXPECT_TRUE(dom.exists(".home-page"));
  EXPECT_EQ(dom.current_path(), "/");
}

// History starts with "/" as its only entry. Trace: push /a and /b gives [/,/a,/b]; back moves to
// /a; push /c drops /b, giving [/,/a,/c]. Three backs stop at "/", the third having no effect, and
// the size stays 3.
TEST(History, PushTruncatesForwardEntries) {
  History h;
  h.push("/a");
  h.push("/b");
  h.back();
  EXPECT_EQ(h.current(), "/a");
  h.push("/c");
  EXPECT_FALSE(h.can_go_forward());
  h.back();
  h.back();
  h.back();
  EXPECT_EQ(h.current(), "/");
  EXPECT_EQ(h.size(), 3u);
}

}  // namespace
