// The program in an SDL2 window, as triven-window runs it.
#pragma once

// Runs the program in a window at this scale (0: the largest of 1 to 3 that
// fits the display), a new run or (`resume`) the newest lost one, and
// returns the exit status.
int runInSdlWindow(int scale, bool resume);
