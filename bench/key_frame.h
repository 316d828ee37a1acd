// The time from a key to its frame inside the process, beside the time
// ncurses takes to draw the same frames given only the rows that changed.
#pragma once

#include <string>

// Plays the benchmark race on a front-end that draws as the terminal's
// does (the image brought up to date, the renderer's bytes), and returns
// the nanoseconds from each key's hand-over to the bytes of the next key
// wait's frame, the program's logic and every frame between included,
// summed over the race; the frame ends with its bytes written. With a
// journal folder, the race keeps its journal there as a run does.
double keyToFrameNs(const std::string& journalFolder = {});

// Its beside: cursesChangedRowsNs (curses_replay.h).
