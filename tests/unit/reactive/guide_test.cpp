// The page authors' guide stays true: each of its code blocks stands verbatim in
// guide_examples.cpp, which is compiled with this test; and the pattern it teaches for loads
// keyed by a route id runs again when the id changes, each run owning its id.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/testing/test_app.hpp"
#include "tests/unit/reactive/manual_task.hpp"

using namespace platform::reactive;
using platform::async::run_until_idle;
using platform::testing::TestApp;

namespace {

std::string read_text(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> cpp_blocks(const std::string& markdown) {
  std::vector<std::string> blocks;
  const std::string open = "```cpp\n";
  for (auto at = markdown.find(open); at != std::string::npos; at = markdown.find(open, at)) {
    at += open.size();
    const auto end = markdown.find("```", at);
    if (end == std::string::npos) break;
    blocks.push_back(markdown.substr(at, end - at));
    at = end + 3;
  }
  return blocks;
}

TEST(Guide, EveryCodeBlockIsCompiledInTheExamples) {
  const std::string guide = read_text(GUIDE_README);
  const std::string examples = read_text(GUIDE_EXAMPLES);
  ASSERT_FALSE(guide.empty());
  ASSERT_FALSE(examples.empty());
  const auto blocks = cpp_blocks(guide);
  EXPECT_GE(blocks.size(), 6u);
  for (const auto& block : blocks) {
    EXPECT_NE(examples.find(block), std::string::npos) << "not in guide_examples.cpp:\n" << block;
  }
}

reactive_test::ManualSource<std::string> server;

Task<std::string> load_item(std::string id) {
  std::string body = co_await server.next();
  co_return id + "=" + body;
}

struct ItemProps {
  std::string id;
  bool operator==(const ItemProps&) const = default;
};

Element ItemPage(const ItemProps& props) {
  auto id = use_prop_signal(props.id);
  auto item = use_resource([id] { return load_item(id.get()); });
  return span({cls("item")}, item.get().value_or("none"));
}

struct ShellProps {
  Signal<std::string> id;
  bool operator==(const ShellProps&) const = default;
};

Element Shell(const ShellProps& props) { return component(ItemPage, {props.id.get()}); }

TEST(Guide, ALoadKeyedByARouteIdRunsAgainWhenTheIdChanges) {
  Signal<std::string> id("a");
  TestApp app(component(Shell, {id}));
  server.release(0, "first");
  run_until_idle();
  EXPECT_EQ(app.dom().text(".item"), "a=first");

  id.set("b");
  run_until_idle();
  ASSERT_EQ(server.started(), 2u);
  id.set("c");  // before "b" answered: that run is abandoned
  run_until_idle();
  ASSERT_EQ(server.started(), 3u);
  EXPECT_TRUE(server.abandoned(1));
  server.release(2, "third");
  run_until_idle();
  EXPECT_EQ(app.dom().text(".item"), "c=third");
}

}  // namespace
