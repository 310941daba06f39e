// Reading a large page of listings into records, next to a bare parse of the same text into a
// generic JSON tree.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>

#include "frontend/src/api/records/listing.hpp"
#include "platform/json/read.hpp"

namespace {

// About 1 MB: a page of listings as the server writes them, with a few keys the client skips.
std::string make_page(std::size_t target_bytes) {
  // Listings are appended until the text reaches target_bytes, so the page ends a little past it;
  // the pagination trailer then closes the array and the object.
  std::string text = R"({"data":[)";
  for (std::size_t i = 0; text.size() < target_bytes; ++i) {
    if (i != 0) text += ',';
    const std::string n = std::to_string(i);
    // Each listing differs by its index in id, shop, title, slug and price (1999 + i), quantity
    // cycles from 0 to 16, and the description holds escaped quotes so the parser meets string
    // escapes.
    text += R"({"id":"0b6e1c7a-)" + n + R"(-4f1e-9a57-2d1c3e5f7a90","shop_id":"shop-)" + n +
            R"(","title":"Hand-thrown stoneware mug no. )" + n +
            R"(","slug":"hand-thrown-stoneware-mug-)" + n + R"(","price":{"amount":)" +
            std::to_string(1999 + i) +
            R"(,"currency":"USD"},"description":"Wheel-thrown and glazed by hand in small batches; )"
            R"(dishwasher safe, holds about 350 ml. \"Seconds\" are marked.","quantity":)" +
            std::to_string(i % 17) +
            R"(,"created_at":"2024-05-01T10:00:00Z","tags":["ceramics","kitchen"],"featured":false})";
  }
  text += R"(],"page":1,"per_page":2000,"total":123456,"total_pages":62})";
  return text;
}

const std::string& page() {
  // Built once on first use and shared by all three benchmarks, so building the page is never
  // timed.
  static const std::string text = make_page(1 << 20);
  return text;
}

void BM_ReadPaginatedResponse(benchmark::State& state) {
  const std::string& text = page();
  for (auto _ : state) {
    auto result = platform::json::read<quilora::api::PaginatedResponse>(text);
    // A failed read skips the benchmark with the reader's own message.
    if (!result) state.SkipWithError(result.error().message.c_str());
    benchmark::DoNotOptimize(result);
  }
  // Reporting the page size per iteration gives throughput, comparable across the three benchmarks
  // because they all read the same text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadPaginatedResponse)->Unit(benchmark::kMillisecond);

void BM_BareParse(benchmark::State& state) {
  const std::string& text = page();
  for (auto _ : state) {
    auto tree = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_CheckOnly(benchmark::State& state) {
  const std::string& text = page();
  for (auto _ : state) {
    // Times read_any on the same page with no target type, beside the typed read and the bare tree
    // parse.
    auto result = platform::json::read_any(text);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CheckOnly)->Unit(benchmark::kMillisecond);

}  // namespace
