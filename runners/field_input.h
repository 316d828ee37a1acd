// The single-key input of every runner field into its cell of the entry table.
#pragma once

#include "race/run.h"
#include "race/runner_fields.h"

// Blanks the prompt row (not for weight), shows the field's prompt and reads
// its cells; paperMark/ownMark without their marks print "--" instead, and
// heavyAptitude on good going does nothing.
void enterField(Console& c, RaceState& s, Field field);

// Reads the field's cells from s.input.currentRunner on (one cell when
// s.input.singleCell is 1), starting at the marker.
void readCells(Console& c, RaceState& s, Field field);
