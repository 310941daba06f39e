// Writes PNG screenshots of the window: the first showing, then one after each click.
//
//   e2e_screenshots OUT_DIR [NAME | NAME=SELECTOR | NAME@SELECTOR | NAME=/PATH | +SELECTOR=TEXT]...
//
// NAME alone shoots the window as it is; NAME=SELECTOR first clicks the page element that the CSS
// selector finds (a link, a tab, a button) and waits for the content to be back; NAME@SELECTOR
// scrolls that element to the top of the view (to look below the fold); NAME=/PATH first
// moves the window to that in-window path. +SELECTOR=TEXT types TEXT into a field and shoots
// nothing (e.g. +#login-email=admin@quilora.test). With no steps
// it writes OUT_DIR/home.png. The program runs in a private X server against an in-process demo
// marketplace (or $API_URL when set).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/demo/demo_server.hpp"

namespace {

// While a load is pending the content is in the page but hidden.
constexpr const char* kContentShown =
    "document.getElementById('main').children.length > 0 && !document.getElementById('main').hidden";

// The first "=" or "@" outside a [...] attribute test: a selector may hold either there.
std::size_t split_point(const std::string& step) {
  int depth = 0;
  for (std::size_t i = 0; i < step.size(); ++i) {
    if (step[i] == '[') ++depth;
    if (step[i] == ']' && depth > 0) --depth;
    if ((step[i] == '=' || step[i] == '@') && depth == 0) return i;
  }
  return std::string::npos;
}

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
    std::fprintf(stderr, "usage: %s OUT_DIR [NAME | NAME=SELECTOR | NAME@SELECTOR | NAME=/PATH | +SELECTOR=TEXT]...\n", argv[0]);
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
      const auto eq = split_point(step);
      const std::string name = step.substr(0, eq);
      if (step.starts_with("+") && eq != std::string::npos && step[eq] == '=') {
        const std::string selector = step.substr(1, eq - 1);
        const bool typed =
            window
                .eval("const el = document.querySelector(" + e2e::js_string(selector) +
                      "); if (!el) return false; el.value = " + e2e::js_string(step.substr(eq + 1)) +
                      "; el.dispatchEvent(new Event('input', {bubbles: true})); return true;")
                .get<bool>();
        if (!typed) std::fprintf(stderr, "warning: nothing matches %s\n", selector.c_str());
        window.settle();
        continue;
      }
      if (eq != std::string::npos && step[eq] == '@') {
        const std::string selector = step.substr(eq + 1);
        const bool found = window.eval("const target = document.querySelector(" + e2e::js_string(selector) +
                                       "); if (!target) return false; target.scrollIntoView({behavior: 'instant'}); return true;")
                               .get<bool>();
        if (!found) std::fprintf(stderr, "warning: nothing matches %s\n", selector.c_str());
        window.settle();
      } else if (eq != std::string::npos && step.compare(eq + 1, 1, "/") == 0) {
        window.request({{"op", "navigate"}, {"path", step.substr(eq + 1)}});
        wait_for_content(window);
      } else if (eq != std::string::npos) {
        const std::string selector = step.substr(eq + 1);
        const bool clicked = window.eval("const target = document.querySelector(" + e2e::js_string(selector) +
                                         "); if (!target) return false; target.click(); return true;")
                                 .get<bool>();
        if (!clicked) std::fprintf(stderr, "warning: nothing matches %s\n", selector.c_str());
        wait_for_content(window);
      }
      const auto file = out / (name + ".png");
      // The window is read from the X server, which the web process reaches a moment after the
      // page's frames: without the pause a scroll or a click shows in the next shot, not this one.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      window.settle();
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
