// The font table written by picture/fontgen from the Shinonome fonts; only
// picture/font.cpp reads it.
#pragma once

#include <cstdint>

namespace font_table {

// 256 glyphs of 16 bytes, by byte; kHalfWidthPresent[b] is 1 where the font
// has the glyph.
extern const std::uint8_t kHalfWidth[256 * 16];
extern const std::uint8_t kHalfWidthPresent[256];

// For each JIS X 0208 place (row * 94 + cell - 95): 0 when the font has no
// glyph, else 1 + the glyph's number in kFullWidth (32 bytes each).
extern const std::uint16_t kFullWidthIndex[94 * 94];
extern const std::uint8_t kFullWidth[];
extern const int kFullWidthCount;

}  // namespace font_table
