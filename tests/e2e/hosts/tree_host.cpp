// A small component tree in the real window: a router with two in-window pages and an outside
// link, a counter, a script run through the window handle, and the stylesheet. Tests the launch,
// the renderer, the runtime's event path and the link rule without the application.

#include <string>

#include "platform/head/head.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/router/router.hpp"
#include "platform/shell/window.hpp"
#include "tests/e2e/hosts/run_host.hpp"

namespace {

namespace r = platform::reactive;
using r::Element;

struct PageProps {
  std::string path;
  bool operator==(const PageProps&) const = default;
};

Element Page(const PageProps& props) {
  auto clicks = r::use_signal(0);
  const bool home = props.path == "/";
  platform::head::title(home ? "Home" : "Second");
  return r::el("main", {r::role("main")},
               r::el("h1", {}, home ? "Welcome home" : "The second page"),
               r::el("p", {r::cls("route")}, "route: " + props.path),
               r::el("button", {r::cls("btn btn-primary"), r::on_click([clicks] { clicks.set(clicks.peek() + 1); })},
                     "Clicked " + std::to_string(clicks.get())));
}

Element TreeRoot() {
  auto window = r::use_context<platform::shell::WindowHandle>();
  platform::head::stylesheet("/style.css");
  platform::router::RouterConfig<std::string> config{
      .parse = [](const std::string& path) -> platform::Expected<std::string, std::string> {
        if (path.empty() || path.front() != '/') return platform::unexpected(path);
        return path;
      },
      .print = [](const std::string& path) { return path; },
      .render = [](const std::string& path) { return r::component(Page, PageProps{path}); },
      .links = {.open_external = [](const std::string& url) { (void)platform::shell::open_in_browser(url); },
                .open_download = {}},
  };
  return r::fragment(
      r::el("nav", {r::cls("navbar")},
            r::el("a", {r::href("/"), r::cls("nav-link")}, "Home"),
            r::el("a", {r::href("/second"), r::cls("nav-link")}, "Second"),
            r::el("a", {r::href("https://example.com/outside?x=1"), r::cls("nav-link outside")}, "Outside"),
            r::el("button", {r::cls("theme-toggle"), r::on_click([window] {
                               window.run_script("document.documentElement.setAttribute('data-theme','dark');");
                             })},
                  "Dark")),
      platform::router::router(std::move(config)));
}

}  // namespace

int main() { e2e::run_host(r::component(TreeRoot)); }
