/*
 * Tries scales from the largest down, so the first that fits both ways wins.
 */
#include "window/window_scale.h"

#include "picture/picture.h"

int fittingScale(int usableWidth, int usableHeight) {
  for (int scale = kLargestDefaultScale; scale > 1; --scale)
    if (kPictureWidth * scale <= usableWidth && kPictureHeight * scale <= usableHeight)
      return scale;
  return 1;
}
