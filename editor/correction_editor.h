// The correction editor: a darkened cursor over the entry table's cells.
#pragma once

#include "race/run.h"

// Moves the cursor with "8", "2", "4", "6", re-enters the cell on RET and
// returns on ESC.
void runCorrectionEditor(Console& c, RaceState& s);
