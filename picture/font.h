// The 16-dot font of the screen: 8 × 16 glyphs for the single-byte
// characters (JIS X 0201: ASCII with ¥ for 0x5C and ‾ for 0x7E, half-width
// katakana) and 16 × 16 glyphs for the double-byte ones (JIS X 0208).
//
// A glyph is 16 pixel rows from the top; in each row the leftmost pixel is
// the top bit of the first byte. The table is made from the Shinonome fonts
// by the build (picture/fontgen).
#pragma once

#include <cstdint>

namespace font {

inline constexpr int kHalfWidthBytes = 16;  // 16 rows of one byte
inline constexpr int kFullWidthBytes = 32;  // 16 rows of two bytes, left half first

// The glyph of a single-byte character (0x20 to 0x7E, 0xA1 to 0xDF); null
// for any other byte.
const std::uint8_t* halfWidthGlyph(unsigned char byte);

// The glyph of the double-byte Shift-JIS character lead, trail; null when the
// font has none (a code outside JIS X 0208, such as the NEC and IBM
// additions, an unassigned code or a broken pair).
const std::uint8_t* fullWidthGlyph(unsigned char lead, unsigned char trail);

// The JIS X 0208 row and cell (1 to 94 each) of a Shift-JIS pair, as
// row * 94 + cell - 95 (0 to 8835); -1 when the pair has no place there.
int jisIndex(unsigned char lead, unsigned char trail);

// Drawn for a character the font lacks: an outline within the cell(s), so
// that the character is seen to be there.
extern const std::uint8_t kMissingHalfWidth[kHalfWidthBytes];
extern const std::uint8_t kMissingFullWidth[kFullWidthBytes];

}  // namespace font
