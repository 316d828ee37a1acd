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

// The colour numbers the program's screens use, by role.
namespace colours {
// Questions, answers, the table's cells: the screen's colour at start.
inline constexpr int kText = 7;
// The entry screen's title and the data entry's banner.
inline constexpr int kBanner = 3;
// The race header line, the table's header and its grid.
inline constexpr int kTable = 6;
// The prediction's announcement.
inline constexpr int kAnnouncement = 5;
// The plane behind the table, and the correction editor's title over it:
// on the normal display, and on the liquid-crystal setting.
inline constexpr int kBackground = 9;
inline constexpr int kEditorTitle = 5;
inline constexpr int kLcdBackground = 5;
inline constexpr int kLcdEditorTitle = 7;
// The correction editor's dark cell.
inline constexpr int kDarkCell = 0;
}  // namespace colours
