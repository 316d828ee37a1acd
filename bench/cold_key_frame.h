// A key to its frame measured from outside in the real processes: the
// program and ncurses drawing the same frames (triven_curses_player), each
// in a pseudo-terminal, the benchmark race's keys typed 40 ms apart, so that
// each key finds the caches as a person's typing leaves them; the time from
// the return of the read that took each key to the return of the frame's
// last write, timed by a preloaded library (io_clock.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ColdKeyFrame {
  int keys = 0;  // keys timed: all but ESC, whose frame waits for its time-out
  double medianUs = 0;
  double meanUs = 0;
};

// Plays the race in a pseudo-terminal of 80×25 each (TERM=`term`, a UTF-8
// locale), for each of `programs` at once, its keys `gapMs` apart and the
// programs' keys in turns, all on one processor (the last this process may
// use), each run in its own of `directories` with its journal kept there,
// `ioClock` preloaded; a program's figures are missing
// when it cannot be started or its times do not come.
std::vector<std::optional<ColdKeyFrame>> coldKeysToFrames(
    const std::vector<std::vector<std::string>>& programs, const std::string& ioClock,
    const std::vector<std::string>& directories, const std::string& term, int gapMs = 40);
