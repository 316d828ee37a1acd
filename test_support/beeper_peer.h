// What the tests read of a beeper beyond what the window uses: whether its
// sound device is open, whether it still tries one, and the sound queued.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "window/beeper.h"

struct BeeperPeer {
  static bool deviceOpen(const Beeper& b) { return b.device_ != 0; }
  static bool available(const Beeper& b) { return b.available_; }
  // In samples of 16 bits, as the beeper queues them.
  static std::size_t queuedSamples(const Beeper& b) {
    return b.device_ == 0 ? 0 : SDL_GetQueuedAudioSize(b.device_) / sizeof(std::int16_t);
  }
};
