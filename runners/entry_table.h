// The empty entry table: its grid on the graphic plane, the horse numbers and
// the header of the race type's columns, where race/table_layout.h places them.
#pragma once

#include "console/console.h"
#include "race/race_model.h"

// Draws the grid in the grid colour and prints "馬番", the horse numbers and
// the header text in the colour in effect.
void drawEntryTable(Console& c, const RaceConditions& race);
