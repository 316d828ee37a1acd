// The window's costs: sending the picture to the display after a key, a
// whole new picture and a cursor move (what a blink costs), in SDL's dummy
// driver and in an X server (Xvfb); and the real program's processor time
// while its window waits for a key.
#pragma once

#include <string>

#include "bench/race_frames.h"

// Prints the figures; returns how many could not be measured. The X server
// figures need Xvfb, xdotool and import; without them they are left out
// (and said so) without counting as failures.
int printWindowFigures(const std::string& binary, const std::string& directory,
                       const Planes& raceEnd, bool smoke, double waitSeconds);
