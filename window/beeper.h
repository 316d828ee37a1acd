// The beeper: a short square tone for every beep, through SDL's audio.
//
// The sound device is opened for a beep and closed once its tone has played,
// because an open device keeps a thread waking the processor even in
// silence. Without a sound device the beeper stays silent: the program works
// the same, and nothing is printed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "machine/bell_limiter.h"

namespace beeper {

using Millis = std::uint64_t;

inline constexpr int kSampleRate = 48000;
inline constexpr int kToneHertz = 2000;
inline constexpr int kToneMillis = 100;
// Silence after each tone, so that two beeps in a row are heard as two.
inline constexpr int kGapMillis = 25;
inline constexpr std::int16_t kAmplitude = 6000;

// One beep's samples (signed 16-bit, mono, kSampleRate): the tone, whole
// periods of it, then the gap.
std::vector<std::int16_t> beepSamples();

}  // namespace beeper

class Beeper {
 public:
  Beeper();
  // Lets a tone that still plays finish, then closes the device.
  ~Beeper();
  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  void beep(beeper::Millis now);
  // Closes the device when its tones have played; call it at every wake-up.
  void service(beeper::Millis now);
  // When service() has work to do; nothing while the device is closed.
  std::optional<beeper::Millis> deadline() const;

 private:
  // The tests' view of the device (test_support/beeper_peer.h).
  friend struct BeeperPeer;

  bool open();
  void close();

  std::vector<std::int16_t> samples_;
  BellLimiter limiter_;
  bool audioInitialised_ = false;
  // False once the sound system or device has failed: no more attempts.
  bool available_ = true;
  SDL_AudioDeviceID device_ = 0;
  int deviceRate_ = beeper::kSampleRate;
  // When the queued sound will have played, and a little after.
  beeper::Millis closeAt_ = 0;
};
