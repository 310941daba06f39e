#include "tests/component/frame/support/frame_window.hpp"

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "frontend/src/api/catalogue.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "frontend/src/lib/route/route_path.hpp"
#include "frontend/src/theme/theme_context.hpp"
#include "frontend/src/ui/spinner.hpp"
#include "platform/async/sleep.hpp"
#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "tests/support/api_servers.hpp"

namespace frame_test {

using namespace platform::reactive;
using namespace std::chrono_literals;

// The static is initialised once per process on first call, so every window shares one demo
// server.
const std::string& demo_market_url() {
  static const std::string url = test_support::demo_api_server().base_url();
  return url;
}

namespace {

struct HomeProps {
  std::shared_ptr<bool> released;
  // The defaulted == compares the shared_ptr by address, so props carrying the same flag compare
  // equal.
  bool operator==(const HomeProps&) const = default;
};

// Polls every 5 ms until the flag is set; only then does the listings request go out.
Task<std::optional<std::size_t>> load_listings(std::shared_ptr<bool> released) {
  while (!*released) co_await platform::async::sleep_for(5ms);
  auto page = co_await quilora::api::get_listings(1, 8);
  if (!page) co_return std::nullopt;
  co_return page->data.size();
}

Element HomeStandIn(const HomeProps& props) {
  auto listings = use_resource([released = props.released] { return load_listings(released); });
  auto loaded = listings.get();
  // get() gives an outer optional that is empty while loading and an inner one that is empty on
  // failure. Both of those and a zero count show failed; otherwise a count of 8, for example,
  // shows "8 listings".
  const std::string what = loaded && *loaded ? std::to_string(**loaded) + " listings" : "failed";
  return div({cls("stand-in-home")}, span({cls("home-status")}, what),
             a({cls("external"), href("https://example.com/page")}, "elsewhere"),
             a({cls("download"), href("/downloads/quilora-linux-x86_64.AppImage")}, "AppImage"),
             a({cls("listing-a"), href("/listings/a")}, "a"),
             a({cls("listing-b"), href("/listings/b")}, "b"));
}

struct ProductProps {
  std::string id;
  bool operator==(const ProductProps&) const = default;
};

Element ProductStandIn(const ProductProps& props) {
  // The counter lives in the component's own state, so its text shows whether the product page
  // kept its state or was rebuilt.
  auto clicks = use_signal(0);
  return div({cls("stand-in-product")}, span({cls("product-id")}, props.id),
             button({cls("product-clicks"), on_click([clicks] { clicks.set(clicks.peek() + 1); })},
                    std::to_string(clicks.get())),
             a({cls("listing-b"), href("/listings/b")}, "b"), a({cls("away"), href("/terms")}, "terms"));
}

struct SearchProps {
  std::string query;
  bool operator==(const SearchProps&) const = default;
};

Element SearchStandIn(const SearchProps& props) {
  return div({cls("stand-in-search")}, props.query);
}

Element LoginStandIn() {
  auto auth = quilora::auth::use_auth();
  return div({cls("stand-in-login")},
             button({cls("sign-in-ana"), on_click([auth] {
                       auth.set(quilora::auth::AuthState{"tok-ana", "u1", "ana", "Ana", "admin"});
                     })},
                    "sign in"));
}

Element BrokenStandIn() { throw std::runtime_error("the cart page failed to render"); }

struct PlainProps {
  std::string path;
  bool operator==(const PlainProps&) const = default;
};

Element PlainStandIn(const PlainProps& props) {
  return div({cls("stand-in-page")}, span({cls("page-path")}, props.path),
             quilora::ui::spinner());
}

// Dispatches on the route's alternative. Every route not listed falls to the plain page, which
// shows route_path's text.
Element stand_in_page(const quilora::Route& route, const std::shared_ptr<bool>& released) {
  if (std::holds_alternative<quilora::Home>(route)) return component(HomeStandIn, {released});
  if (auto* product = std::get_if<quilora::ProductPage>(&route)) {
    return component(ProductStandIn, {product->id});
  }
  if (auto* search = std::get_if<quilora::SearchPage>(&route)) {
    return component(SearchStandIn, {search->query});
  }
  if (std::holds_alternative<quilora::LoginPage>(route)) return component(LoginStandIn);
  if (std::holds_alternative<quilora::CartPage>(route)) return component(BrokenStandIn);
  return component(PlainStandIn, {quilora::route_path(route)});
}

struct FrameWithWindowChromeProps {
  quilora::app::AppConfig config;
  std::shared_ptr<std::vector<quilora::theme::Theme>> themes;
  // operator== is true for any pair, so two props values always compare equal whatever their
  // config.
  bool operator==(const FrameWithWindowChromeProps&) const { return true; }
};

// The frame as the window's App runs it: with a window chrome that follows the theme (here it
// records what it is handed).
Element FrameWithWindowChrome(const FrameWithWindowChromeProps& props) {
  // The context is provided before AppFrame is called, and each theme handed to the chrome is
  // appended in order.
  platform::reactive::provide_context(quilora::theme::WindowChrome{
      [themes = props.themes](quilora::theme::Theme theme) { themes->push_back(theme); }});
  return quilora::app::AppFrame(props.config);
}

}  // namespace

// The flag starts set unless hold_home, so an unheld home loads at once.
FrameWindow::FrameWindow(Options options)
    : home_released_(std::make_shared<bool>(!options.hold_home)),
      opened_(std::make_shared<OpenedLinks>()),
      window_themes_(std::make_shared<std::vector<quilora::theme::Theme>>()) {
  // Starts the demo server, if it is not yet running, before the app can send its first request.
  demo_market_url();
  quilora::app::AppConfig config{
      .render_page = [released = home_released_](
                         const quilora::Route& route) { return stand_in_page(route, released); },
      .links = {.open_external = [opened = opened_](
                                     const std::string& url) { opened->external.push_back(url); },
                .open_download = [opened = opened_](
                                     const std::string& path) { opened->downloads.push_back(path); }},
  };
  app_ = std::make_unique<platform::testing::TestApp>(
      component(FrameWithWindowChrome, FrameWithWindowChromeProps{std::move(config), window_themes_}));
  // A held window is not waited on here; the caller releases the home and then waits.
  if (!options.hold_home) wait_for_first_showing();
}

void FrameWindow::release_home() { *home_released_ = true; }

bool FrameWindow::wait_for_first_showing() {
  // After the content shows, run_until_idle lets the effects it triggered finish. The result still
  // reports a timeout as false.
  const bool shown = platform::async::run_until([this] { return runtime().content_shown(); }, 20s);
  platform::async::run_until_idle();
  return shown;
}

void FrameWindow::click(std::string_view selector) {
  dom().click(selector);
  platform::async::run_until_idle();
}

}  // namespace frame_test
