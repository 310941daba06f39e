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

TEST(PageReloads, APageThatKeepsFailingIsLoadedAtMostLimitTimesAndGivenUpOnce) {
  PageReloads reloads(3);
  for (int n = 0; n < 3; ++n) ASSERT_EQ(reloads.failed(reloads.current()), Decision::LoadAgain) << n;
  const auto last = reloads.current();
  EXPECT_EQ(reloads.failed(last), Decision::GiveUp);
  EXPECT_EQ(reloads.failed(last), Decision::Stale);
  EXPECT_EQ(reloads.current(), last);
}

TEST(PageReloads, ALimitOfZeroNeverReloads) {
  PageReloads reloads(0);
  EXPECT_EQ(reloads.failed(reloads.current()), Decision::GiveUp);
}
