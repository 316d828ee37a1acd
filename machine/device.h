// Facts of the display every front-end shares: a text cell covers 8 × 16
// pixels of the graphic plane, so the 80 × 25 text screen lies exactly over
// the 640 × 400 plane.
#pragma once

#include "machine/graphic_plane.h"
#include "machine/text_screen.h"

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
// The text cursor a front-end draws over the picture (the window, the page):
// a bar along the bottom of its cell, this many pixels high.
inline constexpr int kCursorBarHeight = 2;

static_assert(kScreenColumns * kCellWidth == kPlaneWidth, "80 cells of 8 pixels make 640");
static_assert(kScreenRows * kCellHeight == kPlaneHeight, "25 rows of 16 pixels make 400");
static_assert(kBlockWidth == kCellWidth && kBlockHeight == kCellHeight,
              "the plane tracks its changes cell by cell");
