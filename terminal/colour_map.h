// The machine's colour numbers as terminal colours: the standard colour that
// the palette table names for each, or its exact RGB where the terminal
// takes 24-bit colour.
#pragma once

#include <string>

#include "machine/palette.h"

enum class ColourMode {
  None,      // NO_COLOR: the terminal's own colours only
  Standard,  // the 16 standard colours (SGR 30-37, 90-97, 40-47, 100-107)
  Direct,    // 24-bit colour (SGR 38;2, 48;2), where COLORTERM announces it
};

// The standard colour (0 to 15) of a colour number as text and as the plane.
constexpr int textAnsi(int p) { return paletteEntry(p).ansiText; }
constexpr int planeAnsi(int p) { return paletteEntry(p).ansiPlane; }

// The SGR parameter of a standard colour as text and as background.
constexpr int foregroundSgr(int p) {
  const int a = textAnsi(p);
  return a < 8 ? 30 + a : 90 + (a - 8);
}
constexpr int backgroundSgr(int p) {
  const int a = planeAnsi(p);
  return a < 8 ? 40 + a : 100 + (a - 8);
}

// SGR parameters (without CSI and the final m) for a colour number.
inline std::string foregroundParams(int p, ColourMode mode) {
  if (mode != ColourMode::Direct) return std::to_string(foregroundSgr(p));
  const Rgb c = paletteColour(p);
  return "38;2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
}
inline std::string backgroundParams(int p, ColourMode mode) {
  if (mode != ColourMode::Direct) return std::to_string(backgroundSgr(p));
  const Rgb c = paletteColour(p);
  return "48;2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
}
// The underline's colour, in the colon form (a line is drawn like text).
inline std::string underlineColourParams(int p, ColourMode mode) {
  if (mode != ColourMode::Direct) return "58:5:" + std::to_string(textAnsi(p));
  const Rgb c = paletteColour(p);
  return "58:2::" + std::to_string(c.r) + ':' + std::to_string(c.g) + ':' + std::to_string(c.b);
}
