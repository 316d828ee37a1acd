/*
 * Turns the change marks of screen and plane into columns to compose, row by row, and returns one
 * pixel rectangle around them all. Taking the changes also records the frame as shown, so whatever
 * is reported must be composed in the same call.
 */
#include "picture/composer.h"

#include <algorithm>
#include <array>

PixelRect PictureComposer::update(const TextScreen& screen, const GraphicPlane& plane) {
  const FrameChanges changes = shown_.take(screen, plane);
  // The bounds start inside out, so the first composed cell sets all four.
  int left = kScreenColumns + 1, right = 0, top = kScreenRows + 1, bottom = 0;
  if (!changes.text() && !changes.plane()) return {};

  for (int row = 1; row <= kScreenRows; ++row) {
    const bool textChanged = changes.textRow(row);
    const bool planeChanged = changes.planeRow(row - 1);
    if (!textChanged && !planeChanged) continue;

    // A changed cell is composed again with both neighbours: the halves of
    // a double-byte character are drawn from both cells.
    std::array<bool, kScreenColumns + 2> dirty{};
    // Slots 0 and 81 take the neighbours of columns 1 and 80 and are never composed.
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (textChanged && changes.textCell(row, column))
        dirty[column - 1] = dirty[column] = dirty[column + 1] = true;
      else if (planeChanged && changes.planeBlock(row - 1, column - 1))
        dirty[column] = true;
    }
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (!dirty[column]) continue;
      composeCell(screen, plane, row, column, picture_);
      left = std::min(left, column);
      right = std::max(right, column);
      top = std::min(top, row);
      bottom = std::max(bottom, row);
    }
  }

  if (right == 0) return {};
  // Columns 4 to 6 of row 3 give x 24, y 32, width 24, height 16.
  return {(left - 1) * kCellWidth, (top - 1) * kCellHeight, (right - left + 1) * kCellWidth,
          (bottom - top + 1) * kCellHeight};
}
