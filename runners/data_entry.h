// The data entry of a race: the entry table, then every field of every runner.
#pragma once

#include "race/run.h"

// Draws the entry table and the banner, then asks the race's fields column by
// column, each from horse 1 down to the last.
void enterRunnerData(Console& c, RaceState& s);
