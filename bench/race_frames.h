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

// Plays the benchmark race once in the current directory (its log goes
// there). With `frames`, every key wait adds the composed picture.
RaceRun playBenchmarkRace(std::vector<Frame>* frames = nullptr, int rows = 25);
