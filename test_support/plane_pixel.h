// One pixel of the plane set, as the program sets it: a line from the pixel
// to itself. The plane has no pixel writer of its own, since the program
// only draws lines, boxes and fills.
#pragma once

#include "machine/graphic_plane.h"

inline void setPixel(GraphicPlane& plane, int x, int y, int colour) {
  plane.drawLine(x, y, x, y, colour);
}
