/*
 * Drives the limiter with made-up times, so the results do not depend on a real clock.
 */
#include "machine/bell_limiter.h"

#include <gtest/gtest.h>

namespace {

TEST(BellLimiter, AFloodSoundsSixteenTimesInAHundredMilliseconds) {
  BellLimiter limiter;
  int sounded = 0;
  for (int i = 0; i < 40; ++i) sounded += limiter.allow(1000 + i);
  EXPECT_EQ(sounded, 16);
  EXPECT_FALSE(limiter.allow(1099));
  // 1100 - 1000 reaches kInterval, so a new window opens.
  EXPECT_TRUE(limiter.allow(1100));
  // Beeps far apart always sound.
  BellLimiter slow;
  for (BellLimiter::Millis t = 0; t < 100 * 1000; t += 100) EXPECT_TRUE(slow.allow(t));
}

}  // namespace
