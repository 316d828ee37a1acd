// The beeper: the tone's samples, the flood limit, and the sound device
// opened for a beep and closed once it has played; silent without one.
#include "window/beeper.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "test_support/beeper_peer.h"

namespace {

TEST(Beeper, ABeepIsATenthOfASecondOfTwoKilohertzThenSilence) {
  const std::vector<std::int16_t> s = beeper::beepSamples();
  const std::size_t tone = beeper::kSampleRate / 10;
  ASSERT_EQ(s.size(), tone + beeper::kSampleRate * beeper::kGapMillis / 1000);
  int rises = 0;
  for (std::size_t i = 0; i < tone; ++i) {
    ASSERT_EQ(std::abs(s[i]), beeper::kAmplitude) << i;
    if (i > 0 && s[i - 1] < 0 && s[i] > 0) ++rises;
  }
  // 200 periods in 0.1 s, the first begun at sample 0.
  EXPECT_EQ(rises + 1, 200);
  EXPECT_GT(s[0], 0);
  EXPECT_LT(s[tone - 1], 0);
  for (std::size_t i = tone; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
}

struct AudioDriver {
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(Beeper, TheDeviceOpensForABeepAndClosesOnceItHasPlayed) {
  AudioDriver dummy("dummy");
  Beeper beeper;
  EXPECT_FALSE(BeeperPeer::deviceOpen(beeper));
  EXPECT_FALSE(beeper.deadline());
  beeper.beep(SDL_GetTicks64());
  ASSERT_TRUE(BeeperPeer::deviceOpen(beeper));
  ASSERT_TRUE(beeper.deadline());
  // Served as the window's event wait would: at its deadline each time.
  for (int turns = 0; BeeperPeer::deviceOpen(beeper) && turns < 100; ++turns) {
    const Uint64 now = SDL_GetTicks64();
    if (*beeper.deadline() > now) SDL_Delay(static_cast<Uint32>(*beeper.deadline() - now));
    beeper.service(SDL_GetTicks64());
  }
  EXPECT_FALSE(BeeperPeer::deviceOpen(beeper));
  EXPECT_FALSE(beeper.deadline());
  // And opens again for the next beep.
  beeper.beep(SDL_GetTicks64());
  EXPECT_TRUE(BeeperPeer::deviceOpen(beeper));
}

TEST(Beeper, AFloodQueuesAFewBeepsOnly) {
  AudioDriver dummy("dummy");
  Beeper beeper;
  const Uint64 now = SDL_GetTicks64();
  for (int i = 0; i < 16; ++i) beeper.beep(now);
  const std::size_t one = beeper::beepSamples().size();
  EXPECT_GT(BeeperPeer::queuedSamples(beeper), 0u);
  EXPECT_LE(BeeperPeer::queuedSamples(beeper), 4 * one);
}

TEST(Beeper, WithoutASoundSystemItStaysSilentAndSaysNothing) {
  AudioDriver none("no-such-driver");
  testing::internal::CaptureStderr();
  {
    Beeper beeper;
    beeper.beep(0);
    beeper.beep(1000);
    EXPECT_FALSE(BeeperPeer::deviceOpen(beeper));
    EXPECT_FALSE(BeeperPeer::available(beeper));
    EXPECT_FALSE(beeper.deadline());
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// ALSA without a sound card prints its failures on stderr; the beeper keeps
// them off the user's terminal. (Where a card exists, this beeps once.)
TEST(Beeper, TheSoundLibrarysOwnComplaintsStayOffStderr) {
  AudioDriver alsa("alsa");
  testing::internal::CaptureStderr();
  {
    Beeper beeper;
    beeper.beep(0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
