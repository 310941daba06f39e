// The program's side of a long list: showing a page of N keyed listing cards (render, diff, the
// batch turned into the JSON text the window sends) and leaving it for a small page (the cards'
// scopes and nodes dropped, the batch and its JSON). The page's side is measured by
// longlist_bench in a real window.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"
#include "platform/shell/page_feed.hpp"

using namespace platform::reactive;
using platform::async::run_until_idle;

namespace {

class JsonRenderer final : public Renderer {
 public:
  void apply(const MutationBatch& batch) override {
    mutations = batch.size();
    // As WebViewRenderer: the batch's call as the JSON text the page receives.
    bytes = platform::shell::page_call_text(batch).size();
  }
  void set_head(const HeadState&) override {}
  void set_root_attribute(const std::string&, const std::optional<std::string>&) override {}
  std::size_t mutations = 0;
  std::size_t bytes = 0;
};

struct Listing {
  std::string id;
  std::string title;
  std::int64_t price = 0;
  bool operator==(const Listing&) const = default;
};

std::vector<Listing> make_listings(int n) {
  std::vector<Listing> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back({"l" + std::to_string(i), "Handmade vase " + std::to_string(i), 1000 + i});
  return out;
}

struct CardProps {
  Listing listing;
  bool operator==(const CardProps&) const = default;
};

Element Card(const CardProps& props) {
  const auto& l = props.listing;
  return a({cls("listing-card"), href("/listings/" + l.id)},
           div({cls("listing-image-placeholder"), aria("hidden", "true")}, "\U0001F4F7"),
           div({cls("listing-info")}, div({cls("listing-shop")}, "Artisan Workshop"),
               div({cls("listing-title")}, l.title),
               div({cls("listing-price")}, "$" + std::to_string(l.price / 100) + "." + std::to_string(l.price % 100))));
}

struct ListPageProps {
  Signal<std::vector<Listing>> listings;
  bool operator==(const ListPageProps&) const = default;
};

Element ListPage(const ListPageProps& props) {
  std::vector<Element> cards;
  props.listings.read([&](const std::vector<Listing>& listings) {
    cards.reserve(listings.size());
    for (const Listing& l : listings) cards.push_back(component(Card, {l}).with_key(l.id));
  });
  return section({cls("section")}, h2({cls("section-heading")}, "Featured Listings"),
                 div({cls("listing-grid")}, std::move(cards)));
}

Element SignInPage() {
  return div({cls("auth-page")}, h1({cls("page-title")}, "Welcome back"),
             form(input({type("email"), required(true)}), button({type("submit")}, "Sign In")));
}

struct AppProps {
  Signal<bool> on_list;
  Signal<std::vector<Listing>> listings;
  bool operator==(const AppProps&) const = default;
};

// As the router: the shown page is one component or another.
Element App(const AppProps& props) {
  return div({cls("app")}, nav({cls("navbar")}, "Quilora"),
             props.on_list.get() ? component(ListPage, {props.listings}) : component(SignInPage));
}

// One side of a round trip, timed; the other side runs untimed between the samples.
void round_trip(benchmark::State& state, bool time_showing) {
  const int n = static_cast<int>(state.range(0));
  JsonRenderer renderer;
  Runtime runtime(renderer);
  Signal<bool> on_list(false);
  runtime.mount(component(App, {on_list, Signal<std::vector<Listing>>(make_listings(n))}));
  runtime.page_ready();
  run_until_idle();
  std::size_t mutations = 0, bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    on_list.set(!time_showing);
    run_until_idle();
    state.ResumeTiming();
    on_list.set(time_showing);
    run_until_idle();
    mutations = renderer.mutations;
    bytes = renderer.bytes;
  }
  state.counters["mutations"] = static_cast<double>(mutations);
  state.counters["batch_bytes"] = static_cast<double>(bytes);
}

void BM_ShowCards(benchmark::State& state) { round_trip(state, true); }
void BM_LeaveCards(benchmark::State& state) { round_trip(state, false); }

BENCHMARK(BM_ShowCards)->Arg(1000)->Arg(6000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaveCards)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// The same list in the same place given new records: all replaced, emptied, reversed.
enum class Change { ReplaceAll, Empty, Reverse };

void list_change(benchmark::State& state, Change change) {
  const int n = static_cast<int>(state.range(0));
  JsonRenderer renderer;
  Runtime runtime(renderer);
  const auto first = make_listings(n);
  std::vector<Listing> second;
  if (change == Change::ReplaceAll) {
    for (const Listing& l : first) second.push_back({l.id + "b", l.title, l.price});
  } else if (change == Change::Reverse) {
    second.assign(first.rbegin(), first.rend());
  }
  Signal<std::vector<Listing>> listings(first);
  runtime.mount(component(App, {Signal<bool>(true), listings}));
  runtime.page_ready();
  run_until_idle();
  for (auto _ : state) {
    state.PauseTiming();
    listings.set(first);
    run_until_idle();
    state.ResumeTiming();
    listings.set(second);
    run_until_idle();
  }
  state.counters["mutations"] = static_cast<double>(renderer.mutations);
}

void BM_ReplaceAllCards(benchmark::State& state) { list_change(state, Change::ReplaceAll); }
void BM_EmptyTheList(benchmark::State& state) { list_change(state, Change::Empty); }
void BM_ReverseTheList(benchmark::State& state) { list_change(state, Change::Reverse); }

BENCHMARK(BM_ReplaceAllCards)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyTheList)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReverseTheList)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
