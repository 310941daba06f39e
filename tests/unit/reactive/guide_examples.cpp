// The examples of platform/reactive/README.md, verbatim, so that every one of them compiles
// (guide_test.cpp checks that each code block of the guide stands here unchanged).

#include <gtest/gtest.h>

#include "frontend/src/api/api.hpp"
#include "frontend/src/auth/auth_context.hpp"
#include "platform/head/head.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/router/router.hpp"
#include "platform/testing/test_app.hpp"

namespace quilora::pages {

#include "platform/reactive/reactive.hpp"
using namespace platform::reactive;

struct QuantityProps {
  Signal<int> quantity;                      // a signal compares by identity
  bool operator==(const QuantityProps&) const = default;
};

Element QuantityChooser(const QuantityProps& props) {
  auto q = props.quantity;
  return div({cls("product-quantity")},
    button({cls("qty-btn"), aria("label", "Decrease quantity"),
            on_click([q] { if (q.peek() > 1) q.set(q.peek() - 1); })}, "-"),
    span({cls("qty-value")}, std::to_string(q.get())),
    button({cls("qty-btn"), on_click([q] { q.set(q.peek() + 1); })}, "+"));
}

// in a parent: component(QuantityChooser, {quantity}); a component without props:
Element Footer();   // ... component(Footer)

// The load's work: a coroutine function taking its inputs BY VALUE, so each run owns them.
Task<std::optional<api::ListingDetail>> load_listing(std::string id) {
  co_return api::ok_or_none(co_await api::get_listing(std::move(id)));
}

struct ProductProps {
  std::string id;                            // from the route "/listings/:id"
  bool operator==(const ProductProps&) const = default;
};

Element ProductPage(const ProductProps& props) {
  // Written whenever the route gives another id; the loader reads it, so the load runs again.
  auto id = use_prop_signal(props.id);
  auto listing = use_resource([id] { return load_listing(id.get()); });
  auto loaded = listing.get();               // std::optional<std::optional<api::ListingDetail>>
  if (!loaded || !*loaded) return p({cls("text-muted")}, "Loading listing...");
  const api::ListingDetail& item = **loaded;
  return h1({cls("product-title")}, item.title);
}

// The action's work: again a coroutine function with its inputs by value.
Task<void> create(std::string token, std::string title, std::string description,
                  std::optional<std::string> category, bool made_to_order, Signal<bool> saving,
                  Signal<std::optional<std::string>> error) {
  auto created = co_await api::create_listing(std::move(token), std::move(title),
                                              std::move(description), 1500, "USD", 1,
                                              std::move(category), made_to_order, 0);
  if (!created) error.set(created.error().message);
  saving.set(false);
}

Element NewListingForm() {
  auto auth = auth::use_auth();
  auto title = use_signal(std::string());
  auto category = use_signal(std::string("ceramics"));  // the option shown first
  auto made_to_order = use_signal(false);
  auto description = use_signal(std::string());
  auto saving = use_signal(false);
  auto error = use_signal<std::optional<std::string>>(std::nullopt);

  auto submit = [=](Event& e) {
    e.prevent_default();                     // only runs when every required field is filled
    auto who = auth::current_auth(auth);
    if (!who) return error.set("Sign in to create a listing");
    saving.set(true);
    spawn(create(who->token, title.peek(), description.peek(), category.peek(),
                 made_to_order.peek(), saving, error));
  };
  std::vector<Element> options;
  for (const char* slug : {"art", "ceramics", "jewelry"}) options.push_back(option({value(slug), key(slug)}, slug));

  return form({on_submit(submit)},
    input({id("title"), type("text"), required(true), value(title.get()),
           on_input([title](Event& e) { title.set(e.value()); })}),
    select({id("category"), value(category.get()),  // sent after its options: it sticks
            on_change([category](Event& e) { category.set(e.value()); })},
           std::move(options)),
    label(input({type("checkbox"), checked(made_to_order.get()),
                 on_change([made_to_order](Event& e) { made_to_order.set(e.value() == "true"); })}),
          "Made to order"),
    textarea({id("description"), required(true), value(description.get()),
              on_input([description](Event& e) { description.set(e.value()); })}),
    error.get() ? p({cls("alert-error"), role("alert")}, *error.get()) : nothing(),
    button({type("submit"), disabled(saving.get())}, saving.get() ? "Saving..." : "Create"));
}

// A mutation, then the load again (whatever the outcome): restart() runs the load anew.
Task<void> remove_item(std::string token, std::string listing_id,
                       Resource<std::optional<api::CartResponse>> cart,
                       Signal<std::optional<std::string>> error) {
  auto removed = co_await api::remove_cart_item(std::move(token), std::move(listing_id));
  if (!removed) error.set(removed.error().message);
  cart.restart();
}

Element CartItems() {
  auto auth = auth::use_auth();
  auto error = use_signal<std::optional<std::string>>(std::nullopt);
  auto cart = use_resource([auth] { return api::get_cart(auth::current_auth(auth)); });
  std::vector<Element> rows;
  if (auto loaded = cart.get(); loaded && *loaded) {
    for (const api::CartItem& item : (*loaded)->items) {
      rows.push_back(li({key(item.id)}, item.title,
        button({cls("remove"), on_click([=, listing = item.listing_id] {
                  if (auto who = auth::current_auth(auth)) spawn(remove_item(who->token, listing, cart, error));
                })}, "Remove")));
    }
  }
  return ul({cls("cart-items")}, std::move(rows));
}

Element CartPage() { return component(CartItems); }

void head_example() {
#include "platform/head/head.hpp"
namespace head = platform::head;
head::title("Cart | Quilora");
head::meta_name("description", "...");  head::meta_property("og:title", "...");
head::canonical("/cart");               head::stylesheet("/style.css");
}

struct Route {
  std::string path;
  bool operator==(const Route&) const = default;
};
platform::Expected<Route, std::string> parse_text(const std::string& text) { return Route{text}; }
std::string route_path(const Route& route) { return route.path; }
Element render_route(const Route& route) { return text(route.path); }

Element router_example() {
#include "platform/router/router.hpp"
using platform::router::router;
return router<Route>({.parse = parse_text, .print = route_path, .render = render_route,
                      .links = {}});
}

void test_example() {
#include "platform/testing/test_app.hpp"
platform::testing::TestApp app(component(CartPage));   // mount, page ready, run_until_idle
auto& dom = app.dom();
dom.click("button.remove");                             // also: input, change, set_checked, submit, key_down
platform::async::run_until_idle();
EXPECT_FALSE(dom.exists("button.remove"));
}

}  // namespace quilora::pages
