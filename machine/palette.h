// The colour numbers of the machine and the colours they show: one table for
// every front-end (terminal, picture, window, page).
//
// Text has the 8 digital colours, each primary fully on or off; colour p has
// blue in bit 0, red in bit 1 and green in bit 2. The graphic plane adds 9,
// light blue. Numbers the program never uses show as their digital colour
// (8 as grey), so that every number 0 to 15 has a colour. How a terminal
// without 24-bit colour stands for them is the terminal's own choice
// (terminal/colour_map.h).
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

// The colour of each number.
inline constexpr std::array<Rgb, kPaletteSize> kPalette = {{
    {0x00, 0x00, 0x00},  // 0 black
    {0x00, 0x00, 0xFF},  // 1 blue
    {0xFF, 0x00, 0x00},  // 2 red
    {0xFF, 0x00, 0xFF},  // 3 magenta
    {0x00, 0xFF, 0x00},  // 4 green
    {0x00, 0xFF, 0xFF},  // 5 cyan: the LCD background
    {0xFF, 0xFF, 0x00},  // 6 yellow: the table's grid
    {0xFF, 0xFF, 0xFF},  // 7 white
    {0x80, 0x80, 0x80},  // 8 grey
    {0x00, 0x00, 0xFF},  // 9 light blue: the table's background
    {0xFF, 0x00, 0x00},  // 10
    {0xFF, 0x00, 0xFF},  // 11
    {0x00, 0xFF, 0x00},  // 12
    {0x00, 0xFF, 0xFF},  // 13
    {0xFF, 0xFF, 0x00},  // 14
    {0xFF, 0xFF, 0xFF},  // 15
}};

// The colour of a colour number (taken modulo 16).
constexpr Rgb paletteColour(int colour) { return kPalette[static_cast<unsigned>(colour) & 15u]; }
