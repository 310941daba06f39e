// Writes PNG screenshots of the window: the first showing, then one after each click.
//
//   e2e_screenshots OUT_DIR [NAME | NAME=SELECTOR | NAME@TARGET | NAME^SELECTOR | ~SELECTOR=TEXT]...
//
// NAME alone shoots the window as it is; NAME=SELECTOR first clicks the page element that the CSS
// selector finds (a link, a tab, a button) and waits for the content to be back; NAME@TARGET
// first follows an in-window link target ("/shops/shop-001") as a click on such a link does;
// NAME^SELECTOR first scrolls the element into view.
// ~SELECTOR=TEXT types TEXT into the field the selector finds and shoots nothing. With no steps
// it writes OUT_DIR/home.png. The program runs in a private X server against an in-process demo
// marketplace (or $API_URL when set).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"

namespace {

constexpr const char* kContentShown = "document.getElementById('main').children.length > 0";

void wait_for_content(e2e::WindowProcess& window) {
  window.settle();
  if (!window.wait_until(kContentShown, std::chrono::seconds(30))) {
    std::fprintf(stderr, "warning: the window shows no content after 30 s\n");
  }
  window.settle();
}

// The first "=" outside an attribute selector's brackets.
std::size_t split_point(const std::string& step) {
  int depth = 0;
  for (std::size_t i = 0; i < step.size(); ++i) {
    if (step[i] == '[') ++depth;
    if (step[i] == ']' && depth > 0) --depth;
    if (step[i] == '=' && depth == 0) return i;
  }
  return std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR [NAME | NAME=SELECTOR]...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = std::filesystem::absolute(argv[1]);
  std::filesystem::create_directories(out);

  try {
    quilora::mock::DemoMarketplace market;
    std::map<std::string, std::string> env;
    if (const char* api = std::getenv("API_URL"); api != nullptr && *api != '\0') {
      env["API_URL"] = api;
    } else {
      const auto port = market.start("127.0.0.1", 0);
      if (!port) {
        std::fprintf(stderr, "cannot start the demo marketplace: %s\n", port.error().c_str());
        return 1;
      }
      env["API_URL"] = market.base_url();
    }

    e2e::WindowProcess window({.executable = E2E_SCREENSHOT_HOST, .env = env});
    wait_for_content(window);
    std::vector<std::string> steps(argv + 2, argv + argc);
    if (steps.empty()) steps.emplace_back("home");
    for (const std::string& step : steps) {
      if (step.starts_with("~")) {
        const auto eq = split_point(step);
        const std::string selector = step.substr(1, eq == std::string::npos ? eq : eq - 1);
        const std::string text = eq == std::string::npos ? "" : step.substr(eq + 1);
        const bool typed =
            window.eval("const el = document.querySelector(" + e2e::js_string(selector) +
                        "); if (!el) return false; el.value = " + e2e::js_string(text) +
                        "; el.dispatchEvent(new Event('input', {bubbles: true})); return true;")
                .get<bool>();
        if (!typed) std::fprintf(stderr, "warning: nothing matches %s\n", selector.c_str());
        window.settle();
        continue;
      }
      // The first of "=", "@" and "^" names the step's kind; a selector may hold them later.
      const auto mark = step.find_first_of("=@^");
      const std::string name = step.substr(0, mark);
      const char kind = mark == std::string::npos ? ' ' : step[mark];
      const std::string argument = mark == std::string::npos ? "" : step.substr(mark + 1);
      if (kind == '@') {
        window.request({{"op", "link"}, {"target", argument}});
      } else if (kind == '=' || kind == '^') {
        const std::string action = kind == '=' ? "target.click();" : "target.scrollIntoView();";
        const bool found = window.eval("const target = document.querySelector(" + e2e::js_string(argument) +
                                       "); if (!target) return false; " + action + " return true;")
                               .get<bool>();
        if (!found) std::fprintf(stderr, "warning: nothing matches %s\n", argument.c_str());
      }
      if (kind != ' ') wait_for_content(window);
      const auto file = out / (name + ".png");
      window.snapshot(file);
      std::printf("%s\n", file.c_str());
    }
    window.close();
    window.wait_exit(std::chrono::seconds(10));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "screenshots failed: %s\n", error.what());
    return 1;
  }
  return 0;
}
