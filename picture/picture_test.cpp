#include "picture/picture.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/palette.h"
#include "machine/sjis.h"
#include "picture/font.h"
#include "test_support/plane_pixel.h"
#include "test_support/played_race.h"

namespace {

// A pixel row of the picture from x, `count` pixels, as hexadecimal digits.
std::string pixelRow(const Picture& picture, int x, int y, int count) {
  std::string digits;
  for (int i = 0; i < count; ++i) digits += "0123456789ABCDEF"[picture.at(x + i, y)];
  return digits;
}

// The 16 pixel rows of a cell (1-based row and column) as digits.
std::vector<std::string> cellRows(const Picture& picture, int row, int column, int cells = 1) {
  std::vector<std::string> rows;
  for (int y = 0; y < kCellHeight; ++y)
    rows.push_back(pixelRow(picture, (column - 1) * kCellWidth, (row - 1) * kCellHeight + y,
                            kCellWidth * cells));
  return rows;
}

// What a glyph of 16 rows (`bytes` bytes a row) draws: `ink` where a bit is
// set, `paper` where it is clear.
std::vector<std::string> glyphRows(const std::uint8_t* glyph, int bytes, char ink, char paper) {
  std::vector<std::string> rows;
  for (int y = 0; y < kCellHeight; ++y) {
    std::string row;
    for (int b = 0; b < bytes; ++b)
      for (int x = 0; x < 8; ++x) row += (glyph[y * bytes + b] & (0x80 >> x)) ? ink : paper;
    rows.push_back(row);
  }
  return rows;
}

struct Planes {
  TextScreen screen;
  GraphicPlane plane;
};

TEST(Picture, SingleByteGlyphIsDrawnFromTheFontBitsAtItsCell) {
  // ASCII, the two JIS X 0201 places that differ from ASCII, and a kana.
  for (unsigned char byte : {'A', '\x5C', '\x7E', '\xB1'}) {
    SCOPED_TRACE(int{byte});
    Planes p;
    p.plane.clear(1);
    p.screen.placeCursor(3, 5);
    p.screen.setColour(6);
    p.screen.write(std::string(1, static_cast<char>(byte)));
    const Picture picture = composePicture(p.screen, p.plane);
    ASSERT_NE(font::halfWidthGlyph(byte), nullptr);
    EXPECT_EQ(cellRows(picture, 3, 5), glyphRows(font::halfWidthGlyph(byte), 1, '6', '1'));
    // The cells around it show the plane only.
    EXPECT_EQ(cellRows(picture, 3, 4), std::vector<std::string>(16, std::string(8, '1')));
    EXPECT_EQ(cellRows(picture, 3, 6), std::vector<std::string>(16, std::string(8, '1')));
  }
}

TEST(Picture, DoubleByteCharacterIsOneGlyphOverItsTwoCells) {
  Planes p;
  p.screen.placeCursor(2, 80);  // does not fit: goes to row 3, column 1
  p.screen.setColour(7);
  p.screen.write(SJ("馬"));
  const Picture picture = composePicture(p.screen, p.plane);
  const std::uint8_t* glyph = font::fullWidthGlyph(0x94, 0x6E);
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(cellRows(picture, 3, 1, 2), glyphRows(glyph, 2, '7', '0'));
  EXPECT_EQ(cellRows(picture, 2, 80), std::vector<std::string>(16, std::string(8, '0')));
}

TEST(Picture, ClearFontBitsAndBlankCellsShowThePlane) {
  Planes p;
  // A plane of stripes in every colour number, including some past 15.
  for (int y = 0; y < kPlaneHeight; ++y)
    for (int x = 0; x < kPlaneWidth; ++x) setPixel(p.plane, x, y, (x + 3 * y) % 20);
  p.screen.setColour(2);
  p.screen.write(SJ("Ｚ馬z ｱ"));
  p.screen.placeCursor(25, 80);  // the cursor is not drawn
  const Picture picture = composePicture(p.screen, p.plane);
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x) {
      const int under = p.plane.pixel(x, y) & 15;
      const bool inText = y < kCellHeight && x < 7 * kCellWidth;
      if (!inText) {
        ASSERT_EQ(picture.at(x, y), under) << x << ", " << y;
      } else {
        ASSERT_TRUE(picture.at(x, y) == under || picture.at(x, y) == 2) << x << ", " << y;
      }
    }
  // Inside the text, the clear bits of each glyph show the plane.
  const std::uint8_t* z = font::halfWidthGlyph('z');
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x) {
      const int px = 4 * kCellWidth + x;
      const bool set = z[y] & (0x80 >> x);
      EXPECT_EQ(picture.at(px, y), set ? 2 : p.plane.pixel(px, y) & 15) << px << ", " << y;
    }
}

TEST(Picture, CharacterTheFontLacksShowsAsAnOutline) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"NEC row 13", SJ("①")},
      {"IBM addition", SJ("髙")},
      {"unassigned JIS place", "\x85\x40"},
      {"user-defined area", "\xF0\x40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Planes p;
    p.plane.clear(9);
    p.screen.setColour(5);
    p.screen.write(c.text);
    ASSERT_EQ(p.screen.cell(1, 1).part, CellPart::Lead);
    const Picture picture = composePicture(p.screen, p.plane);
    const std::vector<std::string> box = {
        "9999999999999999", "9555555555555559", "9599999999999959", "9599999999999959",
        "9599999999999959", "9599999999999959", "9599999999999959", "9599999999999959",
        "9599999999999959", "9599999999999959", "9599999999999959", "9599999999999959",
        "9599999999999959", "9599999999999959", "9555555555555559", "9999999999999999",
    };
    EXPECT_EQ(cellRows(picture, 1, 1, 2), box);
  }
}

TEST(Picture, ColoursComeFromThePalette) {
  Picture picture;
  for (int x = 0; x < kPictureWidth; ++x)
    picture.pixels[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(x % 16);
  std::vector<std::uint8_t> rgba(4 * kPictureWidth * kPictureHeight, 0x5A);
  // Only the area asked for is written.
  const PixelRect area{16, 0, 32, 1};
  toRgba8(picture, area, rgba.data());
  for (int x = 0; x < 64; ++x) {
    const bool inside = x >= 16 && x < 48;
    const Rgb c = kPalette[static_cast<std::size_t>(x % 16)];
    EXPECT_EQ(paletteColour(picture.at(x, 0)), c);
    const std::uint8_t* bytes = rgba.data() + 4 * x;
    if (inside) {
      EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}),
                (std::vector<int>{c.r, c.g, c.b, 255}))
          << x;
    } else {
      EXPECT_EQ(bytes[0], 0x5A) << x;
    }
  }
  EXPECT_EQ(rgba[4 * (kPictureWidth + 20)], 0x5A);  // the next row is outside
}

// The entry table's grid and the editor's darkened cell are the plane's
// pixels; where no text covers them the picture shows them exactly.
TEST(Picture, ShowsTheGridAndTheDarkenedCellOfTheEditor) {
  Picture beforeEditor;
  Picture inEditor;
  TextScreen editorScreen;
  playRace([](ScriptedFrontend& f) { scriptRaceUpToEditor(f); },
           [&](const TextScreen& s, const GraphicPlane& p, FrameCause) {
             inEditor = composePicture(s, p);
             editorScreen = s;
             if (p.pixel(100, 56) != 0) beforeEditor = inEditor;
           });
  // The "Comp" column of the first runners: blank cells crossed by the
  // grid (colour 6) over the table's background.
  const std::string row =
      std::string(16, '9') + "6" + std::string(41, '9') + "6" + std::string(11, '9');
  const std::string line = std::string(59, '6') + std::string(11, '9');
  EXPECT_EQ(pixelRow(inEditor, 560, 49, 70), row);
  EXPECT_EQ(pixelRow(inEditor, 560, 48, 70), line);
  EXPECT_EQ(pixelRow(inEditor, 560, 56, 70), row);
  EXPECT_EQ(pixelRow(inEditor, 560, 63, 70), row);
  EXPECT_EQ(pixelRow(inEditor, 560, 64, 70), line);

  // The first cell of the editor (first runner, "コース") is darkened:
  // between its grid lines the background is 0 where it was 9.
  const int left = 97, right = 143, top = 49, bottom = 63;
  int darkened = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      const Cell& cell = editorScreen.cell(y / kCellHeight + 1, x / kCellWidth + 1);
      const int was = beforeEditor.at(x, y);
      const int is = inEditor.at(x, y);
      if (was == 9) {
        EXPECT_EQ(is, 0) << x << ", " << y;
        ++darkened;
      } else {
        EXPECT_EQ(was, cell.colour) << x << ", " << y;  // the text stays
        EXPECT_EQ(is, cell.colour) << x << ", " << y;
      }
    }
  EXPECT_GT(darkened, 600);
  // Outside it nothing changed but the text's rows.
  EXPECT_EQ(pixelRow(inEditor, 144, 56, 48), pixelRow(beforeEditor, 144, 56, 48));
}

}  // namespace
