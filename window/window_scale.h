// How large the window opens.
#pragma once

inline constexpr int kLargestDefaultScale = 3;

// The largest whole scale from 1 to kLargestDefaultScale at which the
// picture fits in an area of the display (1 when none does).
int fittingScale(int usableWidth, int usableHeight);
