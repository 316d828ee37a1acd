// Where the correction editor's cursor stands, and how it moves.
#pragma once

#include "console/console.h"
#include "race/table_layout.h"

// The runner and data column under the cursor, and the pixel of that cell
// from which it is filled: seedX(column), seedY(row) of race/table_layout.h.
// Every move updates the index pair and the pixel pair together, each with
// its own wrap-around test, so the two relations always hold. They are reals
// as the runner they give the re-entry is (the field inputs' current runner).
struct EditorCursor {
  float row = 1;
  float column = 1;
  float seedX = static_cast<float>(::seedX(1));
  float seedY = static_cast<float>(::seedY(1));
};

enum class CursorMove { Up, Down, Left, Right };

// Moves one cell, wrapping round from the first row (column) to the last and
// back. lastRow is the last horse number: with a fractional runner count the
// cursor stays on the whole horse rows, so the seed never leaves the table.
void moveCursor(EditorCursor& cursor, CursorMove move, int lastRow);

// Fills the cell under the cursor on the graphic plane with the colour, from
// its seed pixel up to the grid lines; the text on top is not touched.
void paintCell(Console& console, const EditorCursor& cursor, int colour);
