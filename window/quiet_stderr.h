// Silences standard error for a while: the sound and display libraries
// beneath SDL print their own diagnostics (ALSA without a sound card,
// Wayland without a session) where the program says what matters itself.
#pragma once

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};
