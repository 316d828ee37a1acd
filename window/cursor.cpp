/*
 * Finds the pixels and the colour of the cursor's bar.
 */
#include "window/cursor.h"

#include "machine/device.h"

// Rows and columns count from 1: row 5, column 11 gives x 80, y 78.
PixelRect cursorBarRect(int row, int column) {
  return {(column - 1) * kCellWidth, row * kCellHeight - kCursorBarHeight, kCellWidth,
          kCursorBarHeight};
}

int cursorColour(const TextScreen& screen) {
  return screen.cell(screen.cursorRow(), screen.cursorColumn()).colour;
}
