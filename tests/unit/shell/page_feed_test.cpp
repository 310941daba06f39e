// The window's page feed with the real runtime: content rendered while the page loads reaches the
// page inline, the rest after "ready", nothing twice (TestDom aborts on a reused id), and a page
// loaded anew gets everything again.

#include "platform/shell/page_feed.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "platform/async/ui_loop.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_dom.hpp"
#include "tests/unit/reactive/manual_task.hpp"

using namespace platform::reactive;
using platform::async::run_until_idle;
using platform::shell::inline_page_content;
using platform::shell::PageCall;
using platform::shell::PageFeed;
using platform::testing::TestDom;

namespace {

struct World {
  reactive_test::ManualSource<std::string> server;
};

struct WorldProps {
  World* w;
  bool operator==(const WorldProps&) const = default;
};

Task<std::string> fetch(World* w) { co_return co_await w->server.next(); }

Element Shop(const WorldProps& props) {
  auto data = use_resource([w = props.w] { return fetch(w); });
  auto clicks = use_signal(0);
  const Document document = use_document();
  use_effect([document] { document.set_root_attribute("data-theme", std::string("dark")); });
  platform::head::title("Shop");
  return div({cls("shop")}, span({cls("data")}, data.get().value_or("none")),
             button({cls("more"), on_click([clicks] { clicks.set(clicks.peek() + 1); })},
                    std::to_string(clicks.get())));
}

// The window's start-up: the page load is asked for, then the content renders into the feed.
class PageFeedTest : public ::testing::Test {
 protected:
  PageFeedTest() : feed(dom), runtime(feed) {
    dom.connect(runtime);
    runtime.mount(component(Shop, WorldProps{&world}));
    feed.start_page();
    runtime.page_ready();
    run_until_idle();
  }

  // The page is requested and parsed: it applies what it carried, then says "ready".
  void load_page() {
    const std::vector<PageCall> inline_calls = feed.page_requested();
    platform::shell::replay(inline_calls, dom);
    held = inline_calls.size();
  }
  void say_ready() {
    feed.page_ready(held);
    run_until_idle();
  }

  void expect_full_content(const std::string& data) {
    EXPECT_FALSE(dom.root().attr("hidden").has_value());
    EXPECT_EQ(dom.text(".data"), data);
    EXPECT_EQ(dom.count(".shop"), 1u);
    EXPECT_EQ(dom.title(), "Shop");
    EXPECT_EQ(dom.root_attribute("data-theme"), "dark");
  }

  World world;
  TestDom dom;  // outlives the feed and the runtime
  PageFeed feed;
  Runtime runtime;
  std::size_t held = 0;
};

TEST_F(PageFeedTest, NothingIsLostOrSentTwiceWhereverTheDataArrives) {
  enum class Arrives { BeforeRequest, BetweenRequestAndReady, AfterReady };
  for (Arrives when : {Arrives::BeforeRequest, Arrives::BetweenRequestAndReady, Arrives::AfterReady}) {
    SCOPED_TRACE(static_cast<int>(when));
    World w;
    TestDom page;
    PageFeed f(page);
    Runtime rt(f);
    page.connect(rt);
    rt.mount(component(Shop, WorldProps{&w}));
    f.start_page();
    rt.page_ready();
    run_until_idle();
    // The load started before the page exists.
    ASSERT_EQ(w.server.started(), 1u);
    EXPECT_TRUE(page.html().empty());

    if (when == Arrives::BeforeRequest) {
      w.server.release(0, "vase");
      run_until_idle();
    }
    const std::vector<PageCall> carried = f.page_requested();
    platform::shell::replay(carried, page);
    if (when == Arrives::BetweenRequestAndReady) {
      w.server.release(0, "vase");
      run_until_idle();
      EXPECT_TRUE(page.root().attr("hidden").has_value());  // still waiting for "ready"
    }
    f.page_ready(carried.size());
    run_until_idle();
    EXPECT_TRUE(f.live());
    if (when == Arrives::AfterReady) {
      w.server.release(0, "vase");
      run_until_idle();
    }
    EXPECT_FALSE(page.root().attr("hidden").has_value());
    EXPECT_EQ(page.text(".data"), "vase");
    EXPECT_EQ(page.count(".shop"), 1u);
    EXPECT_EQ(page.title(), "Shop");
    EXPECT_EQ(page.root_attribute("data-theme"), "dark");

    page.click(".more");
    run_until_idle();
    EXPECT_EQ(page.text(".more"), "1");
  }
}

TEST_F(PageFeedTest, APageRequestedAgainBeforeReadyCarriesEverything) {
  load_page();
  world.server.release(0, "bowl");
  run_until_idle();
  // That page went away unseen; the next one is a fresh document.
  dom.reload();
  load_page();
  say_ready();
  expect_full_content("bowl");
  // A stray second "ready" sends nothing again.
  feed.page_ready(0);
  run_until_idle();
  expect_full_content("bowl");
}

TEST_F(PageFeedTest, APageThatDidNotReadItsContentGetsItAllAfterReady) {
  world.server.release(0, "cup");
  run_until_idle();
  held = 0;
  say_ready();
  expect_full_content("cup");
}

TEST_F(PageFeedTest, AReloadedPageGetsTheWholeContentAndTheThemeAgain) {
  load_page();
  say_ready();
  world.server.release(0, "rug");
  run_until_idle();
  dom.click(".more");
  run_until_idle();
  expect_full_content("rug");

  // The web process stopped: the window tells the feed and the runtime before loading again.
  dom.reload();
  feed.start_page();
  runtime.page_ready();
  run_until_idle();
  EXPECT_FALSE(feed.live());
  load_page();
  say_ready();
  expect_full_content("rug");
  EXPECT_EQ(dom.text(".more"), "1");
  dom.click(".more");
  run_until_idle();
  EXPECT_EQ(dom.text(".more"), "2");
}

TEST(InlinePageContent, IsTheCallsAsJsonThatCannotEndTheScriptElement) {
  MutationBatch batch{op::Text{1, "</script><!-- \xE2\x80\xA8 \xE2\x80\xA9 <b>"}, op::Append{0, 1}};
  HeadState head{"A <title>", {}};
  const std::vector<PageCall> calls{batch, head, platform::shell::RootAttributeCall{"data-theme", "dark"},
                                    platform::shell::RootAttributeCall{"lang", std::nullopt}};
  const std::string text = inline_page_content(calls);
  EXPECT_EQ(text.find('<'), std::string::npos);
  EXPECT_EQ(text.find("\xE2\x80\xA8"), std::string::npos);
  EXPECT_EQ(text.find("\xE2\x80\xA9"), std::string::npos);
  EXPECT_NE(text.find("\\u003c/script>\\u003c!--"), std::string::npos);
  const nlohmann::json expected = nlohmann::json::array({
      nlohmann::json::array({"apply", to_json(batch)}),
      nlohmann::json::array({"setHead", to_json(head)}),
      nlohmann::json::array({"setRootAttribute", "data-theme", "dark"}),
      nlohmann::json::array({"setRootAttribute", "lang", nullptr}),
  });
  EXPECT_EQ(nlohmann::json::parse(text), expected);
  EXPECT_EQ(inline_page_content({}), "[]");
  // Bytes that are not UTF-8 are replaced rather than thrown on.
  EXPECT_NO_THROW(inline_page_content({MutationBatch{op::Text{1, "a\xff"}}}));
}

}  // namespace
