/*
 * Builds one beep's samples once and queues them on an SDL device opened on demand. beep sets
 * closeAt_ to an estimate of when the sound will have ended; the caller reads it through deadline
 * and calls service then, which closes the device or, if samples are still queued, moves the time
 * on. After a failed opening, later beeps do nothing.
 */
#include "window/beeper.h"

#include "window/quiet_stderr.h"

namespace beeper {

namespace {
constexpr int kSamplesPerPeriod = kSampleRate / kToneHertz;
static_assert(kSampleRate % (2 * kToneHertz) == 0, "a period is a whole, even number of samples");
// Rounded down to whole periods so the tone ends on a full cycle: 4800 samples at 24 a period are
// already whole, and the gap adds 1200.
constexpr int kToneSamples =
    kSampleRate / 1000 * kToneMillis / kSamplesPerPeriod * kSamplesPerPeriod;
constexpr int kGapSamples = kSampleRate / 1000 * kGapMillis;
}  // namespace

std::vector<std::int16_t> beepSamples() {
  std::vector<std::int16_t> s(static_cast<std::size_t>(kToneSamples + kGapSamples), 0);
  for (int i = 0; i < kToneSamples; ++i)
    s[static_cast<std::size_t>(i)] = i % kSamplesPerPeriod < kSamplesPerPeriod / 2
                                         ? kAmplitude
                                         : static_cast<std::int16_t>(-kAmplitude);
  return s;
}

}  // namespace beeper

namespace {
// What the device holds beyond SDL's queue: its own buffer, and then some.
constexpr beeper::Millis kDeviceLatency = 60;
// Beeps waiting beyond this many are dropped, so that a flood of refused
// keys is not heard for long after it ended.
constexpr std::size_t kMostQueuedBeeps = 3;
constexpr int kBytesPerSample = 2;
}  // namespace

Beeper::Beeper() : samples_(beeper::beepSamples()) {}

Beeper::~Beeper() {
  if (device_ != 0) {
    // The last tone plays to its end; the wait is bounded by what was queued.
    const beeper::Millis left = SDL_GetQueuedAudioSize(device_) / kBytesPerSample * 1000u /
                                static_cast<unsigned>(deviceRate_);
    for (beeper::Millis waited = 0;
         SDL_GetQueuedAudioSize(device_) > 0 && waited < left + kDeviceLatency; waited += 5)
      SDL_Delay(5);
    // An empty queue can still leave sound in the device's own buffer, which closing would cut
    // off.
    SDL_Delay(static_cast<Uint32>(kDeviceLatency / 2));
    close();
  }
  if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool Beeper::open() {
  if (device_ != 0) return true;
  if (!available_) return false;
  QuietStderr quiet;
  if (!audioInitialised_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      available_ = false;
      return false;
    }
    audioInitialised_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = beeper::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  // SDL converts to whatever the device plays.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    available_ = false;
    return false;
  }
  // With no changes allowed, the queue is consumed at the rate asked for, whatever the hardware
  // runs at.
  deviceRate_ = want.freq;
  return true;
}

void Beeper::close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void Beeper::beep(beeper::Millis now) {
  // The limiter is asked first, so a beep it refuses never opens the device.
  if (!limiter_.allow(static_cast<BellLimiter::Millis>(now)) || !open()) return;
  const std::size_t bytes = samples_.size() * kBytesPerSample;
  if (SDL_GetQueuedAudioSize(device_) >= kMostQueuedBeeps * bytes) return;
  if (SDL_QueueAudio(device_, samples_.data(), static_cast<Uint32>(bytes)) != 0) return;
  // A device opens paused; this starts it and changes nothing when it already plays.
  SDL_PauseAudioDevice(device_, 0);
  // One beep is 12000 bytes, or 6000 samples: 125 ms, so with nothing yet played closeAt_ is now +
  // 185.
  closeAt_ = now +
             SDL_GetQueuedAudioSize(device_) / kBytesPerSample * 1000u /
                 static_cast<unsigned>(deviceRate_) +
             kDeviceLatency;
}

void Beeper::service(beeper::Millis now) {
  if (device_ == 0 || now < closeAt_) return;
  if (const Uint32 queued = SDL_GetQueuedAudioSize(device_); queued > 0) {
    closeAt_ = now + queued / kBytesPerSample * 1000u / static_cast<unsigned>(deviceRate_) +
               kDeviceLatency;
    return;
  }
  close();
}

std::optional<beeper::Millis> Beeper::deadline() const {
  if (device_ == 0) return std::nullopt;
  return closeAt_;
}
