// Writes PNG screenshots of the window: the first showing, then one after each click.
//
//   e2e_screenshots OUT_DIR [NAME | NAME=SELECTOR]...
//
// NAME alone shoots the window as it is; NAME=SELECTOR first clicks the page element that the CSS
// selector finds (a link, a tab, a button) and waits for the content to be back. With no steps
// it writes OUT_DIR/home.png. Three steps shoot nothing, to reach pages behind a sign-in and
// the lower part of long pages: type:SELECTOR=TEXT types TEXT into a field (the selector holds
// no '='), click:SELECTOR clicks, scroll:SELECTOR scrolls the element into view.
// The program runs in a private X server against an in-process demo marketplace (or $API_URL
// when set).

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
      if (step.starts_with("type:")) {
        const auto eq = step.find('=');
        const std::string selector = step.substr(5, eq == std::string::npos ? eq : eq - 5);
        const std::string text = eq == std::string::npos ? "" : step.substr(eq + 1);
        const bool typed =
            window.eval("const el = document.querySelector(" + e2e::js_string(selector) +
                        "); if (!el) return false; el.value = " + e2e::js_string(text) +
                        "; el.dispatchEvent(new Event('input', {bubbles: true})); return true;")
                .get<bool>();
        if (!typed) std::fprintf(stderr, "warning: nothing matches %s\n", selector.c_str());
        continue;
      }
      if (step.starts_with("scroll:")) {
        const std::string selector = step.substr(7);
        const bool scrolled =
            window.eval("const el = document.querySelector(" + e2e::js_string(selector) +
                        "); if (!el) return false; el.scrollIntoView({block: 'center'}); return true;")
                .get<bool>();
        if (!scrolled) std::fprintf(stderr, "warning: nothing matches %s\n", selector.c_str());
        window.settle();
        continue;
      }
      const bool shoot = !step.starts_with("click:");
      const auto eq = shoot ? step.find('=') : std::size_t{5};
      const std::string name = step.substr(0, eq);
      if (eq != std::string::npos) {
        const std::string selector = step.substr(eq + 1);
        const bool clicked = window.eval("const target = document.querySelector(" + e2e::js_string(selector) +
                                         "); if (!target) return false; target.click(); return true;")
                                 .get<bool>();
        if (!clicked) std::fprintf(stderr, "warning: nothing matches %s\n", selector.c_str());
        wait_for_content(window);
      }
      if (!shoot) continue;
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
