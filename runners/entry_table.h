// The empty entry table: its grid on the graphic plane, the horse numbers and
// the header of the race type's columns.
#pragma once

#include "console/console.h"
#include "race/race_model.h"

// Grid geometry in pixels; the table's bottom depends on the runner count.
inline constexpr int kTableLeft = 64;
inline constexpr int kTableRight = 618;
inline constexpr int kTableTop = 32;
inline constexpr int kGridColour = 6;

// The bottom line of the grid: 16 × runnerCount + 48, made whole.
int tableBottom(const RaceConditions& race);

// Draws the grid in colour 6 and prints "馬番", the horse numbers and the
// header text in the colour in effect.
void drawEntryTable(Console& c, const RaceConditions& race);
