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
}

TEST(PageReloads, ALimitOfZeroNeverReloads) {
  PageReloads reloads(0);
  EXPECT_EQ(reloads.failed(reloads.current()), Decision::GiveUp);
}
