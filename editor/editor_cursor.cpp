/*
 * Moves the editor's cursor and fills its cell. A move steps the cell index and the seed pixel
 * side by side, and each wraps by its own test.
 */
#include "editor/editor_cursor.h"

#include "console/values.h"

namespace {
float seedXOf(int column) { return static_cast<float>(seedX(column)); }
float seedYOf(int row) { return static_cast<float>(seedY(row)); }
}  // namespace

// The seeds are whole numbers, which floats hold exactly here, so comparing with == is reliable.
// With lastRow 5, Up from row 1 takes seedY from 49 to 33, the seed of row 0, and it becomes 113,
// the seed of row 5.
void moveCursor(EditorCursor& cursor, CursorMove move, int lastRow) {
  const auto n = static_cast<float>(lastRow);
  constexpr auto columns = static_cast<float>(kDataColumns);
  switch (move) {
    case CursorMove::Up:
      cursor.row -= 1;
      if (cursor.row == 0) cursor.row = n;
      cursor.seedY -= kRowHeight;
      if (cursor.seedY == seedYOf(0)) cursor.seedY = seedYOf(lastRow);
      break;
    case CursorMove::Down:
      cursor.row += 1;
      if (cursor.row > n) cursor.row = 1;
      cursor.seedY += kRowHeight;
      if (cursor.seedY == seedYOf(lastRow + 1)) cursor.seedY = seedYOf(1);
      break;
    case CursorMove::Left:
      cursor.column -= 1;
      if (cursor.column == 0) cursor.column = columns;
      cursor.seedX -= kColumnLineStep;
      if (cursor.seedX == seedXOf(0)) cursor.seedX = seedXOf(kDataColumns);
      break;
    case CursorMove::Right:
      cursor.column += 1;
      if (cursor.column == columns + 1) cursor.column = 1;
      cursor.seedX += kColumnLineStep;
      if (cursor.seedX == seedXOf(kDataColumns + 1)) cursor.seedX = seedXOf(1);
      break;
  }
}

// The grid lines stop the fill.
void paintCell(Console& console, const EditorCursor& cursor, int colour) {
  console.fillRegion(roundToWhole(cursor.seedX), roundToWhole(cursor.seedY), colour, kGridColour);
}
