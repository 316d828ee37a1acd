// The font table written by picture/fontgen from the Shinonome fonts; only
// picture/font.cpp reads it.
#pragma once

#include <cstdint>

namespace font_table {

// 256 glyphs of 16 bytes, by byte; kHalfWidthPresent[b] is 1 where the font
// has the glyph.
extern const std::uint8_t kHalfWidth[256 * 16];
extern const std::uint8_t kHalfWidthPresent[256];

// The JIS X 0208 places (row * 94 + cell - 95) the font has a glyph for, a
// bit each (place % 8 the bit's number in byte place / 8).
extern const std::uint8_t kFullWidthPresent[(94 * 94 + 7) / 8];
extern const int kFullWidthCount;
// The glyphs in place order, in two halves: the left half of every glyph
// (16 bytes, its rows from the top), then the right half of every glyph.
// Apart, the halves compress a sixth smaller, for the page's program, which
// is sent compressed.
extern const std::uint8_t kFullWidthHalves[];

}  // namespace font_table
