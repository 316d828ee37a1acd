// The text cursor the window draws over the picture (the picture itself never
// holds it): a bar along the bottom of the cursor's cell (machine/device.h)
// in the colour of the cell's text, blinking.
#pragma once

#include <cstdint>

#include "machine/device.h"
#include "machine/text_screen.h"
#include "picture/picture.h"

// The bar's pixels in the picture.
PixelRect cursorBarRect(int row, int column);

// The colour number the bar is drawn in: that of the text in the cell.
int cursorColour(const TextScreen& screen);

// The blink: shown for kHalfPeriod, hidden for kHalfPeriod, from the moment
// of the last restart (a key, a move of the cursor) on.
class CursorBlink {
 public:
  using Millis = std::uint64_t;
  static constexpr Millis kHalfPeriod = 500;

  void restart(Millis now) { since_ = now; }
  bool shownAt(Millis now) const { return (now - since_) / kHalfPeriod % 2 == 0; }
  // The next moment after `now` at which the bar turns on or off.
  Millis nextChange(Millis now) const {
    return since_ + ((now - since_) / kHalfPeriod + 1) * kHalfPeriod;
  }

 private:
  Millis since_ = 0;
};
