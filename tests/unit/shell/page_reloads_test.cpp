#include "platform/shell/page_reloads.hpp"

#include <gtest/gtest.h>

using platform::shell::PageReloads;
using Decision = PageReloads::Decision;

TEST(PageReloads, AFailureOfTheShownPageLoadsItAgainOnceAndEarlierPagesAreForgotten) {
  PageReloads reloads;
  const auto first = reloads.current();
  EXPECT_EQ(reloads.failed(first), Decision::LoadAgain);
  const auto second = reloads.current();
  EXPECT_NE(second, first);
  // The same page reported twice (its process stopped and its call failed): one reload.
  EXPECT_EQ(reloads.failed(first), Decision::Stale);
  EXPECT_EQ(reloads.current(), second);
  EXPECT_EQ(reloads.failed(second), Decision::LoadAgain);
}

TEST(PageReloads, APageThatFailsBeforeShowingItsContentIsLoadedAtMostLimitTimesInARow) {
  PageReloads reloads(3);
  for (int n = 0; n < 3; ++n) ASSERT_EQ(reloads.failed(reloads.current()), Decision::LoadAgain) << n;
  const auto last = reloads.current();
  EXPECT_EQ(reloads.failed(last), Decision::GiveUp);
  EXPECT_TRUE(reloads.given_up());
  // Said once; the page given up on neither reloads nor counts as shown.
  EXPECT_EQ(reloads.failed(last), Decision::Stale);
  reloads.shown(last);
  EXPECT_EQ(reloads.failed(last), Decision::Stale);
  EXPECT_EQ(reloads.current(), last);
}

TEST(PageReloads, FailuresAfterAShownPageStartANewCountHoweverManyThereAre) {
  PageReloads reloads(3);
  for (int n = 0; n < 100; ++n) {
    ASSERT_EQ(reloads.failed(reloads.current()), Decision::LoadAgain) << n;
    if (n % 3 == 2) reloads.shown(reloads.current());
  }
  // Only a late word about the shown page resets the count, not one about a replaced page.
  const auto replaced = reloads.current();
  ASSERT_EQ(reloads.failed(replaced), Decision::LoadAgain);
  ASSERT_EQ(reloads.failed(reloads.current()), Decision::LoadAgain);
  reloads.shown(replaced);
  EXPECT_EQ(reloads.failed(reloads.current()), Decision::GiveUp);
}

TEST(PageReloads, AStoppedWebProcessIsOneFailureOfThePageItHeldWhicheverWordComesFirst) {
  {
    // The stop first: the late failure of a call of the same page is stale.
    PageReloads reloads(3);
    const auto page = reloads.current();
    EXPECT_EQ(reloads.process_stopped(), Decision::LoadAgain);
    EXPECT_EQ(reloads.failed(page), Decision::Stale);
  }
  {
    // A failure first (a call, or the page's "failed"), then the stop of the process that still
    // held that page: the request for the next page went with it and is made again, uncounted.
    PageReloads reloads(3);
    ASSERT_EQ(reloads.failed(reloads.current()), Decision::LoadAgain);
    const auto asked = reloads.current();
    EXPECT_EQ(reloads.process_stopped(), Decision::RequestAgain);
    EXPECT_EQ(reloads.current(), asked);
    // Once only: the new process holds that page, and its stop is that page's own failure.
    EXPECT_EQ(reloads.process_stopped(), Decision::LoadAgain);
    EXPECT_EQ(reloads.process_stopped(), Decision::LoadAgain);
    EXPECT_EQ(reloads.process_stopped(), Decision::GiveUp);
  }
  {
    // The page asked for reached the process before it stopped: a failure of its own.
    PageReloads reloads(3);
    ASSERT_EQ(reloads.failed(reloads.current()), Decision::LoadAgain);
    reloads.committed();
    EXPECT_EQ(reloads.process_stopped(), Decision::LoadAgain);
  }
  {
    // A process that stops at every load, before or after its page reached it: three reloads.
    PageReloads reloads(3);
    for (int n = 0; n < 3; ++n) {
      if (n == 1) reloads.committed();
      ASSERT_EQ(reloads.process_stopped(), Decision::LoadAgain) << n;
    }
    EXPECT_EQ(reloads.process_stopped(), Decision::GiveUp);
    EXPECT_EQ(reloads.process_stopped(), Decision::Stale);
  }
}

TEST(PageReloads, TryingAgainAfterGivingUpGivesANewPageAFreshBudget) {
  PageReloads reloads(3);
  while (reloads.failed(reloads.current()) != Decision::GiveUp) {
  }
  const auto given_up = reloads.current();
  reloads.try_again();
  EXPECT_FALSE(reloads.given_up());
  EXPECT_NE(reloads.current(), given_up);
  EXPECT_EQ(reloads.failed(given_up), Decision::Stale);
  for (int n = 0; n < 3; ++n) ASSERT_EQ(reloads.failed(reloads.current()), Decision::LoadAgain) << n;
  EXPECT_EQ(reloads.failed(reloads.current()), Decision::GiveUp);

  // Stops from the first one after "Try again", before its page reached the new process: each is
  // that page's own failure, not a request to make again.
  reloads.try_again();
  for (int n = 0; n < 3; ++n) ASSERT_EQ(reloads.process_stopped(), Decision::LoadAgain) << n;
  EXPECT_EQ(reloads.process_stopped(), Decision::GiveUp);
}

TEST(PageReloads, ALimitOfZeroNeverReloads) {
  PageReloads reloads(0);
  EXPECT_EQ(reloads.failed(reloads.current()), Decision::GiveUp);
}
