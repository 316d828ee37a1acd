// `triven --window [--scale N]`: the program in a window of its own instead
// of the terminal.
#pragma once

#include <optional>

// The largest scale --scale takes.
inline constexpr int kLargestWindowScale = 8;

// When the arguments ask for the window (--window, --scale), runs the program
// in it and returns the exit status (2 with one line on stderr for wrong
// arguments); nothing for any other command line.
std::optional<int> runWindowIfAsked(int argc, char** argv);

// Runs the program in a window at this scale (0: the largest of 1 to 3 that
// fits the display), a new run or (`resume`) the newest lost one, and returns
// the exit status. A build without SDL2 says in one line that it has no
// window and returns 2.
int runInWindow(int scale, bool resume);
