// Each showing of a long list hands the page a batch of several megabytes; once the page has it,
// the UI process must not keep it. Measured as the UI process's heap in use (the hook's "heap")
// before and after many showings, not timed.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/e2e/bench/listing_records.hpp"
#include "tests/e2e/bench/page_driver.hpp"
#include "tests/e2e/bench/window_process.hpp"
#include "tools/mock_marketplace/scriptable/scriptable_server.hpp"

using quilora::mock::CannedResponse;
using namespace std::chrono_literals;

namespace {

constexpr int kCards = 6000;
// A batch carries some 0.9 KiB of text a card: 5 MiB a showing, over 60 MiB over these, all of it
// kept if the batches stayed in memory.
constexpr int kShowings = 12;
constexpr std::int64_t kMiB = 1024 * 1024;

class HandoverMemoryWindow : public ::testing::Test, protected e2e::PageDriver {
 protected:
  std::int64_t heap_in_use() { return window_->request({{"op", "heap"}}).get<std::int64_t>(); }

  void show_cards() {
    click("nav.navbar a.logo");
    ASSERT_TRUE(window_->wait_until("document.querySelectorAll('#main a.listing-card').length === " +
                                        std::to_string(kCards) + " && !document.getElementById('main').hidden",
                                    180s))
        << window_->output();
  }

  void leave_cards() {
    click("footer a[href=\"/privacy\"]");
    ASSERT_TRUE(window_->wait_until("document.title === 'Privacy Policy - Quilora' && "
                                    "document.querySelector('#main a.listing-card') === null",
                                    60s))
        << window_->output();
    window_->settle();
  }

  quilora::mock::ScriptableServer market_;
  std::unique_ptr<e2e::WindowProcess> window_;
};

TEST_F(HandoverMemoryWindow, ShowingALongListAgainAndAgainKeepsNoneOfItsBatches) {
  market_.on("GET", "/api/v1/listings", CannedResponse::json(200, e2e::listings_answer(kCards)));
  window_ = std::make_unique<e2e::WindowProcess>(
      e2e::WindowProcessOptions{.executable = E2E_QUILORA_HOST, .env = {{"API_URL", market_.base_url()}}});
  drive(*window_);
  ASSERT_TRUE(shows("#main nav.navbar", 60s)) << window_->output();

  // The first showings fill caches and pools that later ones reuse.
  for (int warm_up = 0; warm_up < 2; ++warm_up) {
    ASSERT_NO_FATAL_FAILURE(leave_cards());
    ASSERT_NO_FATAL_FAILURE(show_cards());
  }
  ASSERT_NO_FATAL_FAILURE(leave_cards());
  const std::int64_t before = heap_in_use();

  for (int showing = 0; showing < kShowings; ++showing) {
    ASSERT_NO_FATAL_FAILURE(show_cards());
    ASSERT_NO_FATAL_FAILURE(leave_cards());
  }
  const std::int64_t after = heap_in_use();

  const std::string figures = "heap in use: " + std::to_string(before / kMiB) + " MiB before " +
                              std::to_string(kShowings) + " showings of " + std::to_string(kCards) + " cards, " +
                              std::to_string(after / kMiB) + " MiB after";
  std::printf("%s\n", figures.c_str());
  EXPECT_LT(after - before, 15 * kMiB) << figures;
}

}  // namespace
