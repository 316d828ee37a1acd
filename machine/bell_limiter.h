// The beeper's flood limit, the same for every front-end: each beep sounds,
// but a flood of them (a long paste of refused keys) sounds at most kBurst
// times in kInterval milliseconds; the rest merge into those.
#pragma once

#include <cstdint>
#include <optional>

class BellLimiter {
 public:
  using Millis = std::int64_t;
  static constexpr Millis kInterval = 100;
  static constexpr int kBurst = 16;

  // True when a beep at `now` (milliseconds, any origin) sounds.
  bool allow(Millis now) {
    if (!windowStart_ || now - *windowStart_ >= kInterval) {
      windowStart_ = now;
      inWindow_ = 0;
    }
    if (inWindow_ >= kBurst) return false;
    ++inWindow_;
    return true;
  }

 private:
  std::optional<Millis> windowStart_;
  int inWindow_ = 0;
};
