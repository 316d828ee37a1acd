// The machine's colour numbers as terminal colours: a standard colour for
// each, or its exact RGB where the terminal takes 24-bit colour.
//
// A terminal without 24-bit colour shows each number as the nearest of its
// 16 standard colours (0 to 7 normal, 8 to 15 bright), chosen apart for text
// and for the plane: in the default palettes of xterm and VTE the bright
// colours are the full-intensity ones, as the original text is (bright white
// #FFFFFF, bright yellow #FFFF00); for the plane's light blue the normal blue
// (#0000EE) is nearest, and the LCD background keeps the normal cyan, on
// which bright yellow text stays readable.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/palette.h"

enum class ColourMode {
  None,      // NO_COLOR: the terminal's own colours only
  Standard,  // the 16 standard colours (SGR 30-37, 90-97, 40-47, 100-107)
  Direct,    // 24-bit colour (SGR 38;2, 48;2), where COLORTERM announces it
};

// The standard colour (0 to 15) that stands for a colour number as text and
// as the plane's colour.
struct AnsiChoice {
  std::uint8_t text = 0;
  std::uint8_t plane = 0;
};
inline constexpr std::array<AnsiChoice, kPaletteSize> kAnsiChoices = {{
    {0, 0},    // 0 black
    {12, 4},   // 1 blue
    {9, 1},    // 2 red
    {13, 5},   // 3 magenta
    {10, 2},   // 4 green
    {14, 6},   // 5 cyan: the LCD background
    {11, 3},   // 6 yellow: the table's grid
    {15, 7},   // 7 white
    {8, 8},    // 8 grey
    {12, 4},   // 9 light blue: the table's background
    {9, 9},    // 10
    {13, 13},  // 11
    {10, 10},  // 12
    {14, 14},  // 13
    {11, 11},  // 14
    {15, 15},  // 15
}};

// The standard colour of a colour number (taken modulo 16) as text and as
// the plane.
constexpr int textAnsi(int p) { return kAnsiChoices[static_cast<unsigned>(p) & 15u].text; }
constexpr int planeAnsi(int p) { return kAnsiChoices[static_cast<unsigned>(p) & 15u].plane; }

// The SGR parameter of a standard colour as text and as background.
constexpr int foregroundSgr(int p) {
  const int a = textAnsi(p);
  return a < 8 ? 30 + a : 90 + (a - 8);
}
constexpr int backgroundSgr(int p) {
  const int a = planeAnsi(p);
  return a < 8 ? 40 + a : 100 + (a - 8);
}

// A non-negative number in decimal.
inline void appendDecimal(std::string& out, int n) {
  char digits[10];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (count > 0) out += digits[--count];
}

// The three channels of a colour, `separator` between them.
inline void appendChannels(std::string& out, Rgb c, char separator) {
  appendDecimal(out, c.r);
  out += separator;
  appendDecimal(out, c.g);
  out += separator;
  appendDecimal(out, c.b);
}

// SGR parameters (without CSI and the final m) for a colour number, added
// to `out`: a frame's bytes are built in place.
inline void appendForegroundParams(std::string& out, int p, ColourMode mode) {
  if (mode != ColourMode::Direct) {
    appendDecimal(out, foregroundSgr(p));
    return;
  }
  out += "38;2;";
  appendChannels(out, paletteColour(p), ';');
}
inline void appendBackgroundParams(std::string& out, int p, ColourMode mode) {
  if (mode != ColourMode::Direct) {
    appendDecimal(out, backgroundSgr(p));
    return;
  }
  out += "48;2;";
  appendChannels(out, paletteColour(p), ';');
}
// The underline's colour, in the colon form (a line is drawn like text).
inline void appendUnderlineColourParams(std::string& out, int p, ColourMode mode) {
  if (mode != ColourMode::Direct) {
    out += "58:5:";
    appendDecimal(out, textAnsi(p));
    return;
  }
  out += "58:2::";
  appendChannels(out, paletteColour(p), ':');
}
