#include <glib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/async.hpp"

namespace platform::async {
namespace {

using namespace std::chrono_literals;

// Marks when a coroutine frame's locals are destroyed.
struct Sentinel {
  std::shared_ptr<int> destroyed;
  ~Sentinel() { ++*destroyed; }
};

Task<int> value_of(int v) { co_return v; }

Task<int> sum_of_chain(int n) {
  int total = 0;
  for (int i = 0; i < n; ++i) total += co_await value_of(1);
  co_return total;
}

Task<std::string> throws_after_await() {
  co_await value_of(0);
  throw std::runtime_error("boom");
}

TEST(Task, NestedAwaitsReturnValuesAndPropagateExceptions) {
  // A long chain of synchronously finishing awaits must not grow the stack.
  EXPECT_EQ(block_on(sum_of_chain(200000)), 200000);
  EXPECT_THROW(block_on(throws_after_await()), std::runtime_error);
  bool caught = false;
  block_on([](bool& out) -> Task<void> {
    try {
      co_await throws_after_await();
    } catch (const std::runtime_error& e) {
      out = std::string(e.what()) == "boom";
    }
  }(caught));
  EXPECT_TRUE(caught);
}

TEST(Task, IsLazyUntilAwaitedOrSpawned) {
  bool started = false;
  auto make = [](bool& flag) -> Task<void> {
    flag = true;
    co_return;
  };
  {
    Task<void> t = make(started);
    EXPECT_FALSE(started);
  }
  EXPECT_FALSE(started);  // destroyed without ever running
  TaskGroup group;
  group.spawn(make(started));
  EXPECT_TRUE(started);  // spawn runs up to the first suspension at once
  EXPECT_EQ(group.size(), 0u);  // and frees it when finished
}

TEST(RunBlocking, RunsOnWorkerAndResumesOnUiThread) {
  const auto ui = std::this_thread::get_id();
  std::thread::id job_thread;
  std::thread::id resumed_on;
  int result = 0;
  TaskGroup group;
  group.spawn([](auto& job_thread, auto& resumed_on, int& result) -> Task<void> {
    result = co_await run_blocking([&job_thread] {
      job_thread = std::this_thread::get_id();
      std::this_thread::sleep_for(20ms);
      return 42;
    });
    co_await run_blocking([] {});  // void jobs too
    resumed_on = std::this_thread::get_id();
  }(job_thread, resumed_on, result));
  EXPECT_EQ(result, 0);
  run_until_idle();  // waits for the job although no source is ready meanwhile
  EXPECT_EQ(result, 42);
  EXPECT_NE(job_thread, ui);
  EXPECT_EQ(resumed_on, ui);
  EXPECT_EQ(group.size(), 0u);
  EXPECT_EQ(outstanding_work_count(), 0u);

  EXPECT_THROW(block_on(run_blocking([]() -> int { throw std::out_of_range("x"); })),
               std::out_of_range);
}

TEST(RunBlocking, JobsOwningHeapCapturesRunOnceAndAreFreedOnce) {
  // Captures with heap storage: a job copied bitwise instead of moved would be freed twice.
  std::string name(64, 'n');  // past any small-string buffer
  std::vector<int> values{1, 2, 3, 4};
  auto joined = block_on(run_blocking([name, values]() {
    std::string out = name;
    for (int v : values) out += std::to_string(v);
    return out;
  }));
  EXPECT_EQ(joined, name + "1234");

  // Awaited from a coroutine, the job named first as callers must.
  std::string seen;
  block_on([](std::string& seen, std::string text, std::vector<std::string> list) -> Task<void> {
    auto job = [&seen, text, list] { seen = text + list[0] + list[1]; };
    co_await run_blocking(std::move(job));
  }(seen, std::string(40, 't'), {"a", std::string(30, 'b')}));
  EXPECT_EQ(seen, std::string(40, 't') + "a" + std::string(30, 'b'));
  EXPECT_EQ(outstanding_work_count(), 0u);
}

TEST(TaskGroup, DestroyingTheGroupDestroysFramesAndDropsLateResults) {
  auto destroyed = std::make_shared<int>(0);
  std::atomic<bool> release_job{false};
  std::atomic<bool> job_done{true};
  bool resumed = false;

  auto inner = [](auto destroyed, std::atomic<bool>& release, std::atomic<bool>& done)
      -> Task<int> {
    Sentinel s{destroyed};
    co_return co_await run_blocking([&] {
      done = false;  // the job has started
      while (!release.load()) std::this_thread::sleep_for(1ms);
      done = true;
      return 7;
    });
  };
  auto outer = [&inner](auto destroyed, std::atomic<bool>& release, std::atomic<bool>& done,
                        bool& resumed) -> Task<void> {
    Sentinel s{destroyed};
    co_await inner(destroyed, release, done);
    resumed = true;
  };
  {
    TaskGroup group;
    group.spawn(outer(destroyed, release_job, job_done, resumed));
    EXPECT_EQ(group.size(), 1u);
    EXPECT_EQ(*destroyed, 0);
    while (job_done.load()) std::this_thread::yield();  // cancel while the job runs
  }
  EXPECT_EQ(*destroyed, 2);  // both frames, the awaited one included
  release_job = true;
  run_until_idle();  // the abandoned job still counts until its result is dropped
  EXPECT_TRUE(job_done);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(outstanding_work_count(), 0u);
}

TEST(TaskGroup, UnhandledExceptionIsLoggedAndDropped) {
  TaskGroup group;
  bool after = false;
  group.spawn([]() -> Task<void> {
    co_await run_blocking([] {});
    throw std::runtime_error("escaped");
  }());
  group.spawn([](bool& after) -> Task<void> {
    co_await sleep_for(1ms);
    after = true;
  }(after));
  EXPECT_TRUE(run_until([&] { return after; }, 5s));
  run_until_idle();
  EXPECT_EQ(group.size(), 0u);
}

TEST(SleepFor, FiresInOrderAndIsRemovedWhenCancelled) {
  std::vector<int> order;
  TaskGroup group;
  auto sleeper = [](std::vector<int>& order, int id, std::chrono::milliseconds d) -> Task<void> {
    co_await sleep_for(d);
    order.push_back(id);
  };
  // Long enough that none is due before run_until_idle returns, even on a loaded machine under ASan.
  group.spawn(sleeper(order, 2, 600ms));
  group.spawn(sleeper(order, 1, 300ms));
  {
    TaskGroup doomed;
    doomed.spawn(sleeper(order, 99, 400ms));
  }
  run_until_idle();  // a timer that is not due yet is idle
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(run_until([&] { return order.size() == 2; }, 5s));
  run_for(30ms);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(g_main_context_pending(g_main_context_default()));
}

TEST(Post, FromManyThreadsRunsEverythingOnTheUiThreadInOrder) {
  const auto ui = std::this_thread::get_id();
  std::vector<int> seen;
  bool all_on_ui = true;
  std::vector<std::thread> threads;
  std::vector<OutstandingWork> work(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t, w = std::move(work[t])]() mutable {
      for (int i = 0; i < 100; ++i)
        post([&, t, i] {
          seen.push_back(t * 1000 + i);
          all_on_ui = all_on_ui && std::this_thread::get_id() == ui;
        });
      post([w = std::make_shared<OutstandingWork>(std::move(w))] { w->finish(); });
    });
  }
  run_until_idle();
  for (auto& th : threads) th.join();
  EXPECT_EQ(seen.size(), 400u);
  EXPECT_TRUE(all_on_ui);
  // FIFO per producing thread.
  for (int t = 0; t < 4; ++t) {
    int last = -1;
    for (int v : seen)
      if (v / 1000 == t) {
        EXPECT_GT(v % 1000, last);
        last = v % 1000;
      }
  }
}

// Ping-pong: every post lands while the loop sleeps or is draining the previous one, the
// windows where a lost wake-up would leave the job unrun.
TEST(Post, EveryPostWakesTheLoopIncludingPostsFromPostedJobs) {
  constexpr int kRounds = 2000;
  std::atomic<int> ran{0};
  int chained = 0;
  std::thread producer([&] {
    for (int i = 0; i < kRounds; ++i) {
      post([&] {
        ran.fetch_add(1, std::memory_order_release);
        post([&] { ++chained; });  // from the UI thread, inside a drain
      });
      while (ran.load(std::memory_order_acquire) <= i) std::this_thread::yield();
    }
  });
  EXPECT_TRUE(run_until([&] { return chained == kRounds; }, 30s));
  producer.join();
  run_until_idle();
  EXPECT_EQ(chained, kRounds);
}

// A job that runs the loop itself (as a modal dialog does) still sees later posts, in order.
TEST(Post, AJobThatRunsTheLoopStillSeesLaterPostsInOrder) {
  std::vector<int> order;
  bool nested_saw_them = false;
  post([&] {
    order.push_back(1);
    post([&] { order.push_back(3); });
    nested_saw_them = run_until([&] { return order.size() == 3; }, 5s);
    order.push_back(4);
  });
  post([&] { order.push_back(2); });
  run_until_idle();
  EXPECT_TRUE(nested_saw_them);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace platform::async
