// The colour numbers of the machine and the colours they show: one table for
// every front-end (terminal, picture, window, page).
//
// Text has the 8 digital colours, each primary fully on or off; colour p has
// blue in bit 0, red in bit 1 and green in bit 2. The graphic plane adds 9,
// light blue. Numbers the program never uses show as their digital colour
// (8 as grey), so that every number 0 to 15 has a colour.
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

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr int kPaletteSize = 16;

// One colour number: its colour, and the standard terminal colour (0 to 15)
// that stands for it as text and as the plane's colour.
struct PaletteEntry {
  Rgb rgb;
  std::uint8_t ansiText = 0;
  std::uint8_t ansiPlane = 0;
};

inline constexpr std::array<PaletteEntry, kPaletteSize> kPaletteEntries = {{
    {{0x00, 0x00, 0x00}, 0, 0},    // 0 black
    {{0x00, 0x00, 0xFF}, 12, 4},   // 1 blue
    {{0xFF, 0x00, 0x00}, 9, 1},    // 2 red
    {{0xFF, 0x00, 0xFF}, 13, 5},   // 3 magenta
    {{0x00, 0xFF, 0x00}, 10, 2},   // 4 green
    {{0x00, 0xFF, 0xFF}, 14, 6},   // 5 cyan: the LCD background
    {{0xFF, 0xFF, 0x00}, 11, 3},   // 6 yellow: the table's grid
    {{0xFF, 0xFF, 0xFF}, 15, 7},   // 7 white
    {{0x80, 0x80, 0x80}, 8, 8},    // 8 grey
    {{0x00, 0x00, 0xFF}, 12, 4},   // 9 light blue: the table's background
    {{0xFF, 0x00, 0x00}, 9, 9},    // 10
    {{0xFF, 0x00, 0xFF}, 13, 13},  // 11
    {{0x00, 0xFF, 0x00}, 10, 10},  // 12
    {{0x00, 0xFF, 0xFF}, 14, 14},  // 13
    {{0xFF, 0xFF, 0x00}, 11, 11},  // 14
    {{0xFF, 0xFF, 0xFF}, 15, 15},  // 15
}};

// The colours alone, for the front-ends that draw pixels.
inline constexpr std::array<Rgb, kPaletteSize> kPalette = [] {
  std::array<Rgb, kPaletteSize> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = kPaletteEntries[i].rgb;
  return colours;
}();

// The entry of a colour number (taken modulo 16).
constexpr const PaletteEntry& paletteEntry(int colour) {
  return kPaletteEntries[static_cast<unsigned>(colour) & 15u];
}
// The colour of a colour number (taken modulo 16).
constexpr Rgb paletteColour(int colour) { return paletteEntry(colour).rgb; }
