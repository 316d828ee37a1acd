// The machine's colour numbers as terminal (ANSI) colours.
#pragma once

// Colour p has blue in bit 0, red in bit 1, green in bit 2 and brightness in
// bit 3; ANSI colours have red in bit 0, green in bit 1 and blue in bit 2.
constexpr int ansiColour(int p) {
  return ((p & 1) << 2) | ((p & 2) >> 1) | ((p & 4) >> 1) | (p & 8);
}
// The SGR parameter for that colour as text and as background colour.
constexpr int foregroundSgr(int p) {
  const int a = ansiColour(p);
  return a < 8 ? 30 + a : 90 + (a - 8);
}
constexpr int backgroundSgr(int p) {
  const int a = ansiColour(p);
  return a < 8 ? 40 + a : 100 + (a - 8);
}
