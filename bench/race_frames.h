// The benchmark race played headless, and the pictures a terminal would be
// asked to show at each of its key waits.
#pragma once

#include <vector>

#include "flow/main_flow.h"
#include "terminal/term_image.h"

struct RaceRun {
  RunOutcome outcome = RunOutcome::Broken;
  bool scriptEnded = false;  // the program asked for a key after the last one
  std::size_t keysLeft = 0;  // keys the program never asked for
};

// One picture with the cursor where the terminal shows it.
struct Frame {
  TermImage image;
  int cursorRow = 1;
  int cursorColumn = 1;
};

// Both planes as the program left them.
struct Planes {
  TextScreen screen;
  GraphicPlane plane;
};

// Plays the benchmark race once in the current directory (its log goes
// there). With `frames`, every key wait adds the composed picture, and the
// end of the race (after its last key) adds one more; with `last`, the
// planes are kept as the race ends.
RaceRun playBenchmarkRace(std::vector<Frame>* frames = nullptr, Planes* last = nullptr,
                          int rows = 25);
