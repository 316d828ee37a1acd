#include "picture/composer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {
static_assert(std::has_unique_object_representations_v<Cell>, "cells compare as bytes: no padding");
}  // namespace

PixelRect PictureComposer::update(const TextScreen& screen, const GraphicPlane& plane) {
  if (plane_ != &plane || plane.version() < planeVersion_) whole_ = true;
  const bool whole = whole_;
  const std::uint64_t seen = planeVersion_;
  int left = kScreenColumns + 1, right = 0, top = kScreenRows + 1, bottom = 0;

  for (int row = 1; row <= kScreenRows; ++row) {
    const Cell* now = &screen.cell(row, 1);
    Cell* before = cells_.data() + (row - 1) * kScreenColumns;
    const bool textChanged = whole || std::memcmp(now, before, sizeof(Cell) * kScreenColumns) != 0;
    const bool planeChanged = whole || plane.blockRowVersion(row - 1) > seen;
    if (!textChanged && !planeChanged) continue;

    // A changed cell is composed again with both neighbours: the halves of
    // a double-byte character are drawn from both cells.
    std::array<bool, kScreenColumns + 2> dirty{};
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int i = column - 1;
      if (whole || (textChanged && !(now[i] == before[i])))
        dirty[column - 1] = dirty[column] = dirty[column + 1] = true;
      else if (planeChanged && plane.blockVersion(row - 1, i) > seen)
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
    if (textChanged) std::memcpy(before, now, sizeof(Cell) * kScreenColumns);
  }

  plane_ = &plane;
  planeVersion_ = plane.version();
  whole_ = false;
  if (right == 0) return {};
  return {(left - 1) * kCellWidth, (top - 1) * kCellHeight, (right - left + 1) * kCellWidth,
          (bottom - top + 1) * kCellHeight};
}
