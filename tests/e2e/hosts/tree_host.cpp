// A small component tree in the real window: two in-window pages, an outside link, a counter, a
// script run through the window handle, and the stylesheet. Tests the launch, the renderer and the runtime's event path without the app.

#include <string>

#include "platform/head/head.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/shell/window.hpp"
#include "tests/e2e/hosts/run_host.hpp"

namespace {

namespace r = platform::reactive;
using r::Element;

Element TreeRoot() {
  auto path = r::use_signal<std::string>("/");
  auto clicks = r::use_signal(0);
  auto window = r::use_context<platform::shell::WindowHandle>();
  platform::head::stylesheet("/style.css");
  platform::head::title(path.get() == "/" ? "Home" : "Second");

  auto go = [path](std::string to) {
    return r::on_click([path, to](r::Event& event) {
      event.prevent_default();
      path.set(to);
    });
  };
  const bool home = path.get() == "/";
  return r::fragment(
      r::el("nav", {r::cls("navbar")},
            r::el("a", {r::href("/"), r::cls("nav-link"), go("/")}, "Home"),
            r::el("a", {r::href("/second"), r::cls("nav-link"), go("/second")}, "Second")),
      r::el("main", {r::role("main")},
            r::el("h1", {}, home ? "Welcome home" : "The second page"),
            r::el("p", {r::cls("route")}, "route: " + path.get()),
            r::el("button", {r::cls("btn btn-primary"), r::on_click([clicks] { clicks.set(clicks.peek() + 1); })},
                  "Clicked " + std::to_string(clicks.get())),
            r::el("button", {r::cls("theme-toggle"), r::on_click([window] {
                               window.run_script("document.documentElement.setAttribute('data-theme','dark');");
                             })},
                  "Dark"),
            r::el("a", {r::href("https://example.com/"), r::cls("outside")}, "Outside")));
}

}  // namespace

int main() { e2e::run_host(r::component(TreeRoot)); }
