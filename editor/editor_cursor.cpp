#include "editor/editor_cursor.h"

#include "console/values.h"

namespace {
// The colour of the grid lines, which stop the fill.
constexpr int kCellBorderColour = 6;
}  // namespace

void moveCursor(EditorCursor& cursor, CursorMove move, int lastRow) {
  const auto n = static_cast<float>(lastRow);
  switch (move) {
    case CursorMove::Up:
      cursor.row -= 1;
      if (cursor.row == 0) cursor.row = n;
      cursor.seedY -= 16;
      if (cursor.seedY == 33) cursor.seedY = 33 + 16 * n;
      break;
    case CursorMove::Down:
      cursor.row += 1;
      if (cursor.row > n) cursor.row = 1;
      cursor.seedY += 16;
      if (cursor.seedY == 49 + 16 * n) cursor.seedY = 49;
      break;
    case CursorMove::Left:
      cursor.column -= 1;
      if (cursor.column == 0) cursor.column = kEditorColumns;
      cursor.seedX -= 48;
      if (cursor.seedX == 49) cursor.seedX = 529;
      break;
    case CursorMove::Right:
      cursor.column += 1;
      if (cursor.column == kEditorColumns + 1) cursor.column = 1;
      cursor.seedX += 48;
      if (cursor.seedX == 577) cursor.seedX = 97;
      break;
  }
}

void paintCell(Console& console, const EditorCursor& cursor, int colour) {
  console.fillRegion(roundToWhole(cursor.seedX), roundToWhole(cursor.seedY), colour,
                     kCellBorderColour);
}
