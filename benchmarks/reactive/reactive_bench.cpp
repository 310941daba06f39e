// Render costs of the reactive runtime on a grid of listing cards. The renderer turns each batch
// into the JSON text the window's renderer hands to the page, so that cost is counted too.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/async/ui_loop.hpp"
#include "platform/reactive/reactive.hpp"

using namespace platform::reactive;
using platform::async::run_until_idle;

namespace {

// Counts what the runtime sends. Each batch adds its size to mutations, one to batches, and the
// length of its JSON text to bytes. Head and root-attribute calls are ignored, so only batch costs
// are counted.
class CountingRenderer final : public Renderer {
 public:
  void apply(const MutationBatch& batch) override {
    mutations += batch.size();
    ++batches;
    // As WebViewRenderer: the batch as JSON, then its text (bad UTF-8 replaced).
    bytes += to_json(batch).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size();
  }
  void set_head(const HeadState&) override {}
  void set_root_attribute(const std::string&, const std::optional<std::string>&) override {}
  std::size_t mutations = 0;
  std::size_t batches = 0;
  std::size_t bytes = 0;
};

// Raised by every ListingCard call in every benchmark and never reset, so callers read it as a
// difference around a pass.
int card_renders = 0;

struct Listing {
  std::string id;
  std::string title;
  std::int64_t price = 0;
  bool operator==(const Listing&) const = default;
};

std::vector<Listing> make_listings(int n) {
  std::vector<Listing> out;
  out.reserve(n);
  // Prices are in cents: listing i costs 1000 + i, so listing 234 costs 1234 and its card shows
  // "$12.34".
  for (int i = 0; i < n; ++i) out.push_back({"l" + std::to_string(i), "Handmade vase " + std::to_string(i), 1000 + i});
  return out;
}

struct CardProps {
  Listing listing;
  bool badge;  // cards with a badge read the shared label signal
  Signal<std::string> label;
  bool operator==(const CardProps&) const = default;
};

// Only cards with a badge call props.label.get(). The other cards never touch the label signal.
Element ListingCard(const CardProps& props) {
  ++card_renders;
  const auto& l = props.listing;
  return a({cls("listing-card"), href("/listings/" + l.id)},
           div({cls("listing-image")}, img({attr("src", "/img/" + l.id + ".jpg"), attr("alt", l.title)})),
           div({cls("listing-info")}, h3({cls("listing-title")}, l.title),
               p({cls("listing-price")}, "$" + std::to_string(l.price / 100) + "." + std::to_string(l.price % 100)),
               props.badge ? span({cls("badge")}, props.label.get()) : nothing()));
}

struct GridProps {
  Signal<std::vector<Listing>> listings;
  Signal<std::string> label;
  bool operator==(const GridProps&) const = default;
};

Element Grid(const GridProps& p) {
  std::vector<Element> cards;
  p.listings.read([&](const std::vector<Listing>& listings) {
    cards.reserve(listings.size());
    for (std::size_t i = 0; i < listings.size(); ++i) {
      // Every twentieth card (i % 20 == 0) gets a badge, so 1000 listings give 50 badged cards.
      // Keys are the listing ids, so a changed listing can be matched to its own card.
      cards.push_back(component(ListingCard, {listings[i], i % 20 == 0, p.label}).with_key(listings[i].id));
    }
  });
  return div({cls("listing-grid")}, std::move(cards));
}

// Each iteration builds a fresh renderer and runtime. Timing is paused inside the scope so that
// the runtime's destructor at the closing brace is not timed, then it is resumed. The mutations
// counter keeps only the last iteration's count.
void BM_FirstRenderOf1000Cards(benchmark::State& state) {
  const auto listings = make_listings(1000);
  std::size_t mutations = 0;
  for (auto _ : state) {
    CountingRenderer renderer;
    {
      Runtime runtime(renderer);
      runtime.mount(component(Grid, {Signal<std::vector<Listing>>(listings), Signal<std::string>("new")}));
      runtime.page_ready();
      run_until_idle();
      state.PauseTiming();  // tearing the tree down is not part of the render
    }
    state.ResumeTiming();
    mutations = renderer.mutations;
  }
  state.counters["mutations"] = static_cast<double>(mutations);
}
BENCHMARK(BM_FirstRenderOf1000Cards)->Unit(benchmark::kMillisecond);

// The two measured in turn (first render, one-card passes, first render, ...): a one-card
// pass's cost as a share of the first render's, per pair; for the first pass after mounting and
// for the fifth (the grid settled in memory).
void BM_OneCardPassShareOfFirstRender(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
  const auto source = make_listings(1000);
  std::vector<double> first_shares;
  std::vector<double> later_shares;
  int renders_per_pass = 0;
  for (auto _ : state) {
    CountingRenderer renderer;
    Signal<std::vector<Listing>> listings(source);
    Runtime runtime(renderer);
    const auto start = Clock::now();
    runtime.mount(component(Grid, {listings, Signal<std::string>("new")}));
    runtime.page_ready();
    run_until_idle();
    // The first render's wall time covers mount, page_ready and draining the loop. It is the
    // denominator for every share below.
    const double first = seconds(Clock::now() - start);
    // Five passes, each raising listing 500's price by one cent. Only the first and fifth passes
    // are recorded, as a percentage of the first render. For example, a 40 ms first render and a
    // 0.4 ms pass give 1.0.
    for (int pass = 1; pass <= 5; ++pass) {
      const int before = card_renders;
      const auto pass_start = Clock::now();
      listings.update([](std::vector<Listing>& v) { v[500].price += 1; });
      run_until_idle();
      const double cost = seconds(Clock::now() - pass_start);
      // Overwritten each pass, so the counter reports the last pass of the last iteration.
      renders_per_pass = card_renders - before;
      if (pass == 1) first_shares.push_back(100.0 * cost / first);
      if (pass == 5) later_shares.push_back(100.0 * cost / first);
    }
  }
  // Sorts the shares, then reports the smallest, the element at size / 2 as the median and the
  // largest. With 60 iterations the median is element 30 of 60.
  const auto report = [&](const char* name, std::vector<double>& shares) {
    std::sort(shares.begin(), shares.end());
    state.counters[std::string(name) + "_pct_min"] = shares.front();
    state.counters[std::string(name) + "_pct_median"] = shares[shares.size() / 2];
    state.counters[std::string(name) + "_pct_max"] = shares.back();
  };
  report("first_pass", first_shares);
  report("fifth_pass", later_shares);
  state.counters["cards_rendered_per_pass"] = renders_per_pass;
}
BENCHMARK(BM_OneCardPassShareOfFirstRender)->Unit(benchmark::kMillisecond)->Iterations(60);

// One runtime and grid are built once and reused across iterations, so only the updates are timed.
// Mutation counts from the first render are excluded by the snapshots taken before the loop.
void BM_OneCardPriceChange(benchmark::State& state) {
  CountingRenderer renderer;
  Runtime runtime(renderer);
  Signal<std::vector<Listing>> listings(make_listings(1000));
  runtime.mount(component(Grid, {listings, Signal<std::string>("new")}));
  runtime.page_ready();
  run_until_idle();
  std::int64_t price = 5000;
  const std::size_t before = renderer.mutations;
  const std::size_t batches_before = renderer.batches;
  for (auto _ : state) {
    // The price counts up from 5001, so every pass writes a value that differs from the last one.
    listings.update([&](std::vector<Listing>& v) { v[500].price = ++price; });
    run_until_idle();
  }
  // The average number of mutations in one batch since the snapshot, not per iteration.
  state.counters["mutations_per_pass"] =
      static_cast<double>(renderer.mutations - before) / static_cast<double>(renderer.batches - batches_before);
}
BENCHMARK(BM_OneCardPriceChange)->Unit(benchmark::kMicrosecond);

void BM_SignalReadBy50Texts(benchmark::State& state) {
  CountingRenderer renderer;
  Runtime runtime(renderer);
  Signal<std::string> label("new");
  runtime.mount(component(Grid, {Signal<std::vector<Listing>>(make_listings(1000)), label}));
  runtime.page_ready();
  run_until_idle();
  const std::size_t before = renderer.mutations;
  const std::size_t batches_before = renderer.batches;
  bool flip = false;
  for (auto _ : state) {
    // Alternates the label between two values so that every pass is a real change. That change
    // reaches the 50 badged cards that read the label.
    label.set((flip = !flip) ? "nuevo" : "new");
    run_until_idle();
  }
  state.counters["mutations_per_pass"] =
      static_cast<double>(renderer.mutations - before) / static_cast<double>(renderer.batches - batches_before);
}
BENCHMARK(BM_SignalReadBy50Texts)->Unit(benchmark::kMicrosecond);

}  // namespace
