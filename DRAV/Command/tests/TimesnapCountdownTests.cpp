/*
 * Checks that the countdown stays false for 30000 ticks after Reset and fires on the next tick,
 * twice in a row.
 */
#include "DRAV/Command/cTimesnapCountdown.h"

#include <gtest/gtest.h>

TEST(TimesnapCountdown, FiresOnceEvery30001Rounds) {
  cTimesnapCountdown countdown;
  countdown.Reset();
  for (u32 round = 1; round <= 30000; ++round) ASSERT_FALSE(countdown.Tick()) << round;
  EXPECT_TRUE(countdown.Tick());
  for (u32 round = 1; round <= 30000; ++round) ASSERT_FALSE(countdown.Tick()) << round;
  EXPECT_TRUE(countdown.Tick());
}
