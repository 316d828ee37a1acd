/*
 * Checks that the font lookups give the right bits for the right character codes. Some glyphs are
 * compared byte by byte with rows written out here, and the Shift-JIS conversion is tested alone
 * at the edges of its ranges. Coverage is then tested by walking JIS rows and cells, each turned
 * back into a Shift-JIS pair, so that walk relies on the conversion the table of pairs pins down.
 */
#include "picture/font.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "machine/sjis.h"

namespace {

// A null glyph becomes an empty vector, so a missing glyph fails the comparison instead of being
// read. The count must not exceed the glyph's size, 16 or 32 bytes.
std::vector<int> bytesOf(const std::uint8_t* glyph, int count) {
  if (glyph == nullptr) return {};
  return std::vector<int>(glyph, glyph + count);
}

// Glyphs as the Shinonome fonts draw them: the table keeps every row in its
// place and the leftmost pixel in the top bit.
TEST(Font, GlyphsHoldTheFontsBits) {
  EXPECT_EQ(bytesOf(font::halfWidthGlyph('A'), 16),
            (std::vector<int>{0x00, 0x10, 0x10, 0x28, 0x28, 0x28, 0x44, 0x44, 0x44, 0x7C, 0x82,
                              0x82, 0x82, 0x82, 0x00, 0x00}));
  // JIS X 0201: 0x5C is the yen sign, 0x7E the overline.
  EXPECT_EQ(bytesOf(font::halfWidthGlyph(0x5C), 16),
            (std::vector<int>{0x82, 0x82, 0x44, 0x44, 0x44, 0x28, 0x28, 0xFE, 0x10, 0xFE, 0x10,
                              0x10, 0x10, 0x10, 0x00, 0x00}));
  EXPECT_EQ(bytesOf(font::halfWidthGlyph(0x7E), 16),
            (std::vector<int>{0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(bytesOf(font::halfWidthGlyph(0xB1), 16),  // ｱ
            (std::vector<int>{0x00, 0x00, 0xFE, 0x02, 0x12, 0x12, 0x14, 0x18, 0x10, 0x10, 0x20,
                              0x20, 0x40, 0x80, 0x00, 0x00}));
  const std::string horse = SJ("馬");
  // The bytes alternate left and right half, so 0x0F, 0xFC is the third pixel row. This fails if
  // the halves, stored apart in the table, are joined in the wrong order.
  EXPECT_EQ(bytesOf(font::fullWidthGlyph(static_cast<unsigned char>(horse[0]),
                                         static_cast<unsigned char>(horse[1])),
                    32),
            (std::vector<int>{0x00, 0x00, 0x0F, 0xFC, 0x08, 0x80, 0x08, 0x80, 0x0F, 0xF8, 0x08,
                              0x80, 0x08, 0x80, 0x0F, 0xF8, 0x08, 0x80, 0x08, 0x80, 0x0F, 0xFE,
                              0x00, 0x22, 0x14, 0x92, 0x12, 0x52, 0x22, 0x42, 0x40, 0x0C}));
}

TEST(Font, HasEverySingleByteCharacterAndNoOtherByte) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
  // end.
  for (int b = 0; b < 256; ++b) {
    const bool character = (b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
    EXPECT_EQ(font::halfWidthGlyph(static_cast<unsigned char>(b)) != nullptr, character) << b;
  }
  // The blank is a glyph, with no bit set.
  EXPECT_EQ(bytesOf(font::halfWidthGlyph(' '), 16), std::vector<int>(16, 0));
}

TEST(Font, ShiftJisPairsFindTheirJisPlace) {
  struct Case {
    unsigned lead, trail;
    int row, cell;  // 0, 0: no place
  };
  // The pairs sit on both sides of each range limit. For 0xEF, 0xFC the lead gives (0xEF - 0xC1) *
  // 2 + 1 = 93, the high trail adds one to make row 94, and 0xFC - 0x9E is cell 94.
  const Case cases[] = {
      {0x81, 0x40, 1, 1},  {0x81, 0x7E, 1, 63},  {0x81, 0x80, 1, 64}, {0x81, 0x9E, 1, 94},
      {0x81, 0x9F, 2, 1},  {0x81, 0xFC, 2, 94},  {0x88, 0x9F, 16, 1}, {0x9F, 0xFC, 62, 94},
      {0xE0, 0x40, 63, 1}, {0xEF, 0xFC, 94, 94}, {0x81, 0x7F, 0, 0},  {0x81, 0x3F, 0, 0},
      {0x81, 0xFD, 0, 0},  {0xF0, 0x40, 0, 0},   {0xFA, 0x40, 0, 0},  {0x80, 0x40, 0, 0},
      {0xA0, 0x40, 0, 0},
  };
  for (const Case& c : cases) {
    const int expected = c.row == 0 ? -1 : c.row * 94 + c.cell - 95;
    EXPECT_EQ(
        font::jisIndex(static_cast<unsigned char>(c.lead), static_cast<unsigned char>(c.trail)),
        expected)
        << std::hex << c.lead << ' ' << c.trail;
  }
}

// The glyph of the character at JIS row and cell, through its Shift-JIS pair.
const std::uint8_t* jisGlyph(int row, int cell) {
  // The inverse of jisIndex, two rows to a lead byte. Row 16, cell 1 gives lead 0x81 + 7 = 0x88
  // and, as the row is even, trail 0x9E + 1 = 0x9F.
  const int lead = row <= 62 ? 0x81 + (row - 1) / 2 : 0xE0 + (row - 63) / 2;
  int trail = 0;
  // Odd rows step over the unused trail 0x7F: cell 63 is 0x7E and cell 64 is 0x80.
  if (row % 2 == 0)
    trail = 0x9E + cell;
  else
    trail = cell <= 63 ? 0x3F + cell : 0x40 + cell;
  return font::fullWidthGlyph(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
}

TEST(Font, HasBothLevelsOfKanjiButNotTheNecAdditions) {
  int missing = 0;
  // Rows 47 and 84 are only partly assigned, so their walks stop at cells 51 and 6.
  for (int row = 16; row <= 84; ++row)
    for (int cell = 1; cell <= (row == 47 ? 51 : row == 84 ? 6 : 94); ++cell)
      missing += jisGlyph(row, cell) == nullptr;
  EXPECT_EQ(missing, 0);
  for (int cell = 1; cell <= 83; ++cell) EXPECT_NE(jisGlyph(4, cell), nullptr) << cell;  // かな
  for (int cell = 1; cell <= 94; ++cell) EXPECT_EQ(jisGlyph(13, cell), nullptr) << cell;
  // Unassigned places have no glyph either.
  EXPECT_EQ(jisGlyph(47, 52), nullptr);
  EXPECT_EQ(jisGlyph(9, 1), nullptr);
}

}  // namespace
