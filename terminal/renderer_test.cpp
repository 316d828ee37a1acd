#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "machine/sjis.h"
#include "race/table_layout.h"
#include "terminal/colour_map.h"
#include "terminal/term_image.h"

namespace {

// A colour's SGR parameters alone.
template <void (*append)(std::string&, int, ColourMode)>
std::string params(int p, ColourMode mode) {
  std::string out;
  append(out, p, mode);
  return out;
}
constexpr auto foregroundParams = params<appendForegroundParams>;
constexpr auto backgroundParams = params<appendBackgroundParams>;
constexpr auto underlineColourParams = params<appendUnderlineColourParams>;

TEST(ColourMap, TextBrightPlaneNormalOrExact) {
  struct Case {
    int machine, foreground, background;
    const char* directText;
    const char* underline;
  };
  // Text full-intensity (the bright colours); the plane's light blue as
  // ANSI blue and the LCD cyan as ANSI cyan.
  const Case cases[] = {
      {0, 30, 40, "38;2;0;0;0", "58:5:0"},      {1, 94, 44, "38;2;0;0;255", "58:5:12"},
      {2, 91, 41, "38;2;255;0;0", "58:5:9"},    {3, 95, 45, "38;2;255;0;255", "58:5:13"},
      {4, 92, 42, "38;2;0;255;0", "58:5:10"},   {5, 96, 46, "38;2;0;255;255", "58:5:14"},
      {6, 93, 43, "38;2;255;255;0", "58:5:11"}, {7, 97, 47, "38;2;255;255;255", "58:5:15"},
      {9, 94, 44, "38;2;0;0;255", "58:5:12"},   {15, 97, 107, "38;2;255;255;255", "58:5:15"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foregroundSgr(c.machine), c.foreground) << c.machine;
    EXPECT_EQ(backgroundSgr(c.machine), c.background) << c.machine;
    EXPECT_EQ(foregroundParams(c.machine, ColourMode::Direct), c.directText) << c.machine;
    EXPECT_EQ(underlineColourParams(c.machine, ColourMode::Standard), c.underline) << c.machine;
  }
  EXPECT_EQ(backgroundParams(9, ColourMode::Direct), "48;2;0;0;255");
  EXPECT_EQ(underlineColourParams(6, ColourMode::Direct), "58:2::255:255:0");
  // The exact colours are the picture's.
  for (int p = 0; p < kPaletteSize; ++p) {
    const Rgb c = kPalette[static_cast<std::size_t>(p)];
    EXPECT_EQ(foregroundParams(p, ColourMode::Direct),
              "38;2;" + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b))
        << p;
  }
}

// An entry-table corner: background 9, grid in 6 from (64, 32), header
// "馬番" at row 3 column 9, horse 1 on row 4, one darkened data cell.
struct TableCorner : ::testing::Test {
  TextScreen screen;
  GraphicPlane plane;
  TableCorner() {
    plane.clear(9);
    drawTableGrid(plane, 2);  // two runners: down to y = 80
    screen.setColour(6);
    screen.placeCursor(3, 9);
    screen.write(SJ("馬番"));
    screen.placeCursor(4, 10);
    screen.write(" 1");
  }
  TermImage image(bool noColour = false) {
    return composeImage(screen, plane, ImageOptions{24, noColour});
  }
};

TEST_F(TableCorner, GridBecomesUnderlinesAndEdgeGlyphs) {
  plane.fillRegion(49 + 48, 33 + 16, 0, 6);  // data column 1 of runner 1
  TermImage im = image();
  EXPECT_EQ(im.at(1, 1).background, 9);
  // The line on the top pixel row of row 3 underlines row 2, columns 9 to
  // 77; column 78 holds only three pixels of it.
  EXPECT_EQ(im.at(2, 8).underline, kNoLine);
  EXPECT_EQ(im.at(2, 9).underline, 6);
  EXPECT_EQ(im.at(2, 77).underline, 6);
  EXPECT_EQ(im.at(2, 78).underline, kNoLine);
  // A blank underlined cell takes the line's colour as its text colour.
  EXPECT_EQ(im.at(2, 9).foreground, 6);
  // The left outline lies under "馬": it moves to the right edge of column 8.
  EXPECT_EQ(im.at(3, 8).character(), kRightEdgeLine);
  EXPECT_EQ(im.at(3, 8).foreground, 6);
  EXPECT_EQ(im.at(3, 9).character(), "馬");
  EXPECT_EQ(im.at(3, 9).span, Span::Lead);
  EXPECT_EQ(im.at(3, 10).span, Span::Trail);
  // In blank cells the lines show where they lie: x = 64 and 96 at the left
  // edge, x = 618 two pixels into column 78.
  EXPECT_EQ(im.at(4, 9).character(), kLeftEdgeLine);
  EXPECT_EQ(im.at(4, 13).character(), kLeftEdgeLine);
  EXPECT_EQ(im.at(4, 78).character(), kLeftEdgeLine);
  EXPECT_TRUE(im.at(4, 12).isPlainBlank());
  // Row 4 is underlined by the line at y = 64, in the grid's colour.
  EXPECT_EQ(im.at(4, 12).underline, 6);
  EXPECT_EQ(im.at(4, 12).foreground, 6);
  EXPECT_EQ(im.at(7, 12).foreground, kAnyColour);
  // The darkened cell is black under its line and text; its neighbours not.
  EXPECT_EQ(im.at(4, 13).background, 0);
  EXPECT_EQ(im.at(4, 18).background, 0);
  EXPECT_EQ(im.at(4, 19).background, 9);
  // Nothing below the grid.
  EXPECT_EQ(im.at(7, 9).underline, kNoLine);
  EXPECT_TRUE(im.at(7, 9).isPlainBlank());
}

// kitty draws the block glyphs itself, edge to edge: the same lines as
// ▏ and ▕ there, still one cell each and taken away with the colours.
TEST_F(TableCorner, BlockEdgesWhereTheTerminalDrawsThemWhole) {
  const TermImage im = composeImage(screen, plane, ImageOptions{24, false, true});
  EXPECT_EQ(im.at(3, 8).character(), kRightEdgeBlock);
  EXPECT_EQ(im.at(4, 9).character(), kLeftEdgeBlock);
  EXPECT_EQ(im.at(4, 78).character(), kLeftEdgeBlock);
  EXPECT_EQ(im.at(4, 9).span, Span::Narrow);
  EXPECT_TRUE(withoutColours(im).at(4, 9).isPlainBlank());
}

TEST_F(TableCorner, WithoutColourTheDarkenedCellIsReversed) {
  plane.fillRegion(49 + 48, 33 + 16, 0, 6);
  TermImage im = image(true);
  EXPECT_TRUE(im.at(4, 14).reverse);
  EXPECT_FALSE(im.at(4, 19).reverse);
  EXPECT_FALSE(im.at(1, 1).reverse);
  EXPECT_EQ(im.at(2, 9).underline, 0);
  EXPECT_EQ(im.at(3, 9).foreground, kAnyColour);
  // A black screen (the title) is not a darkened cell.
  plane.clear(0);
  EXPECT_FALSE(image(true).at(4, 14).reverse);
}

TEST(TermImage, ShowsRow25OnlyWhenAsked) {
  TextScreen screen;
  GraphicPlane plane;
  screen.placeCursor(25, 1);
  screen.write("x");
  EXPECT_EQ(composeImage(screen, plane, {24, false}).rows, 24);
  TermImage tall = composeImage(screen, plane, {25, false});
  ASSERT_EQ(tall.rows, 25);
  EXPECT_EQ(tall.at(25, 1).character(), "x");
}

TEST_F(TableCorner, WithoutColoursOnlyTheTextStays) {
  plane.fillRegion(49 + 48, 33 + 16, 0, 6);
  const TermImage coloured = image();
  const TermImage plain = withoutColours(coloured);
  for (int r = 1; r <= plain.rows; ++r)
    for (int c = 1; c <= kScreenColumns; ++c) {
      const TermCell& cell = plain.at(r, c);
      EXPECT_EQ(cell.underline, kNoLine);
      EXPECT_EQ(cell.foreground, kAnyColour);
      EXPECT_EQ(cell.background, 0);
      EXPECT_FALSE(cell.reverse);
    }
  // The edge lines go with the grid; the text keeps its place.
  EXPECT_TRUE(plain.at(3, 8).isPlainBlank());
  EXPECT_TRUE(plain.at(4, 9).isPlainBlank());
  EXPECT_EQ(plain.at(3, 9).character(), "馬");
  EXPECT_EQ(plain.at(3, 10).span, Span::Trail);
  EXPECT_EQ(plain.at(4, 11).character(), "1");
}

struct RendererTest : ::testing::Test {
  TextScreen screen;
  GraphicPlane plane;
  Renderer renderer;
  std::string draw(bool showCursor = true) {
    return renderer.frame(composeImage(screen, plane, {24, false}), screen.cursorRow(),
                          screen.cursorColumn(), false, showCursor);
  }
};

TEST_F(RendererTest, FirstFrameClearsAndHidesTheCursor) {
  // A blank screen is the clear alone, in the screen's background.
  EXPECT_EQ(draw(), "\x1b[?25l\x1b[0m\x1b[?7l\x1b[40m\x1b[H\x1b[2J\x1b[?25h");
  EXPECT_EQ(draw(), "");
}

// After a clear only the cells that differ from an erased one are sent: a
// terminal that erases in the default background gets every cell whose
// background it would not show; without colours, the erased cells are the
// program's blanks.
TEST(RendererClear, SendsOnlyTheCellsAClearDoesNotLeave) {
  TextScreen screen;
  GraphicPlane plane;
  plane.clear(5);
  screen.placeCursor(3, 4);
  screen.write("ab");
  const TermImage image = composeImage(screen, plane, {24, false});
  const std::string clear = "\x1b[?25l\x1b[0m\x1b[?7l";
  Renderer renderer;
  EXPECT_EQ(renderer.frame(image, 1, 1),
            clear + "\x1b[46m\x1b[H\x1b[2J\x1b[3;4H\x1b[97mab\x1b[H\x1b[?25h");
  // Erased in the default background: every cell written.
  const std::string all =
      Renderer(ColourMode::Standard, Charset::Utf8, {.erasesInBackground = false})
          .frame(image, 1, 1);
  EXPECT_EQ(all.rfind(clear + "\x1b[H\x1b[2J", 0), 0u);
  EXPECT_EQ(std::count(all.begin(), all.end(), ' '), 24 * 80 - 2);
  EXPECT_EQ(Renderer(ColourMode::None).frame(composeImage(screen, plane, {24, true}), 1, 1),
            clear + "\x1b[H\x1b[2J\x1b[3;4Hab\x1b[H\x1b[?25h");

  // Blanks to the end of a row go as one erase; a few as blanks.
  screen.placeCursor(3, 4);
  screen.write("  ");
  EXPECT_EQ(renderer.frame(composeImage(screen, plane, {24, false}), 1, 1), "\n\n\x1b[K\x1b[H");
  screen.placeCursor(3, 75);
  screen.write("wxy");
  renderer.frame(composeImage(screen, plane, {24, false}), 1, 1);
  screen.placeCursor(3, 76);
  screen.write("  ");
  EXPECT_EQ(renderer.frame(composeImage(screen, plane, {24, false}), 1, 1), "\x1b[3;76H  \x1b[H");
}

TEST_F(RendererTest, SendsOnlyWhatChanged) {
  draw();
  struct Case {
    const char* name;
    int row, column;
    std::string text;
    int secondColumn;
    std::string secondText;
    std::string expected;
  };
  const Case cases[] = {
      {"one run", 5, 10, "AB", 0, "", "\x1b[5;10H\x1b[97mAB"},
      {"a short gap is sent again", 5, 10, "A", 13, "B", "\x1b[5;10H\x1b[97mA  B"},
      {"a long gap is jumped", 5, 10, "A", 18, "B", "\x1b[5;10H\x1b[97mA\x1b[7CB"},
      // Kanji are two cells wide in every terminal: sent as they are.
      {"kanji", 5, 10, SJ("馬番"), 0, "", "\x1b[5;10H\x1b[97m馬番"},
      // ◎ may be drawn one cell wide or two: both cells blanked, the mark
      // placed, and the cursor placed again after it.
      {"a mark and a kanji", 5, 10, SJ("◎馬"), 0, "", "\x1b[5;10H\x1b[97m  \b\b◎\x1b[12G馬"},
      {"a mark at the right edge", 5, 79, SJ("◎"), 0, "", "\x1b[5;79H\x1b[97m  \x1b[79G◎\n\r"},
  };
  for (const Case& c : cases) {
    renderer = Renderer{};
    screen.clear();
    draw();
    screen.placeCursor(c.row, c.column);
    screen.write(c.text);
    if (c.secondColumn) {
      screen.placeCursor(c.row, c.secondColumn);
      screen.write(c.secondText);
    }
    EXPECT_EQ(draw(), c.expected) << c.name;
  }
}

TEST_F(RendererTest, KanjiBetweenChangesAreSentAgainWhenCheaper) {
  screen.placeCursor(5, 10);
  screen.write(SJ("A馬B"));
  draw();
  screen.placeCursor(5, 10);
  screen.write("C");
  screen.placeCursor(5, 13);
  screen.write("D");
  screen.placeCursor(1, 1);
  // Rewriting 馬 (3 bytes) costs as much as jumping it ("\x1b[2C").
  EXPECT_EQ(draw(), "\x1b[4DC馬D\x1b[H");
}

TEST_F(RendererTest, MovesTheCursorTheShortestWay) {
  draw();
  struct Case {
    int row, column;
    std::string expected;
  };
  const Case cases[] = {
      {9, 20, "\x1b[9;20H"}, {9, 18, "\b\b"},    {9, 30, "\x1b[30G"}, {10, 30, "\n"},
      {13, 1, "\n\n\n\r"},   {20, 1, "\x1b[7B"}, {20, 5, "\x1b[5G"},  {2, 5, "\x1b[2d"},
      {1, 1, "\x1b[H"},      {1, 1, ""},         {1, 80, "\x1b[80G"}, {24, 80, "\x1b[23B"},
  };
  for (const Case& c : cases) {
    screen.placeCursor(c.row, c.column);
    EXPECT_EQ(draw(), c.expected) << c.row << ", " << c.column;
  }
}

TEST_F(RendererTest, OnlyALargeFrameHidesTheCursor) {
  draw();
  screen.placeCursor(5, 1);
  screen.write("small");
  EXPECT_EQ(draw().find("\x1b[?25"), std::string::npos);
  for (int r = 6; r <= 12; ++r) {
    screen.placeCursor(r, 1);
    screen.write(std::string(79, 'x'));
  }
  std::string large = draw();
  EXPECT_EQ(large.rfind("\x1b[?25l", 0), 0u);
  EXPECT_EQ(large.substr(large.size() - 6), "\x1b[?25h");
}

// An underlined x after the line's blank. Where the terminal draws the
// underline twice as wide as its text (xterm with Unifont) come the cells
// its line runs over, here two without a line, sent again as a full redraw
// sends them; elsewhere nothing follows.
TEST_F(RendererTest, UnderlineColourThenTextColourAgain) {
  const struct {
    bool widensUnderline;
    const char* expected;
  } cases[] = {
      {false, "\n\x1b[9G\x1b[4m\x1b[58:5:11m\x1b[93m x\x1b[H"},
      {true, "\n\x1b[9G\x1b[4m\x1b[58:5:11m\x1b[93m x\x1b[24m  \x1b[H"},
  };
  for (const auto& c : cases) {
    renderer =
        Renderer(ColourMode::Standard, Charset::Utf8, {.widensUnderline = c.widensUnderline});
    screen = TextScreen{};
    plane.clear(9);
    draw();
    plane.drawLine(64, 32, 79, 32, 6);  // under row 2, columns 9 and 10
    screen.setColour(6);
    screen.placeCursor(2, 10);
    screen.write("x");
    screen.placeCursor(1, 1);
    EXPECT_EQ(draw(), c.expected) << "widens the underline: " << c.widensUnderline;
  }
}

// GNU screen and mlterm read the colon form as 58;5;11, 5 being blink: for
// them no underline colour at all, the blank's text colour gives the line.
TEST_F(RendererTest, NoUnderlineColourWhereItWouldBlink) {
  renderer = Renderer(ColourMode::Standard, Charset::Utf8, {.underlineColour = false});
  plane.clear(9);
  draw();
  plane.drawLine(64, 32, 79, 32, 6);
  screen.setColour(6);
  screen.placeCursor(2, 10);
  screen.write("x");
  screen.placeCursor(1, 1);
  EXPECT_EQ(draw(), "\n\x1b[9G\x1b[4;93m x\x1b[H");
}

// A mark or an arrow over a grid line: the mark, then a blank as empty cells
// are drawn, text in the line's colour, where the cursor is. Where the
// terminal draws the mark one cell wide and ignores the underline colour
// (xterm) the line shows yellow under the second cell, over the mark's own
// line run on; where it draws it two cells wide the blank fell on the next
// cell, which is sent again.
TEST_F(RendererTest, TheBlankBesideAMarkTakesTheLineColour) {
  plane.clear(9);
  draw();
  plane.drawLine(64, 32, 79, 32, 6);
  screen.placeCursor(2, 9);
  screen.write(SJ("◎"));
  screen.placeCursor(1, 1);
  EXPECT_EQ(draw(), "\n\x1b[9G\x1b[4m\x1b[58:5:11m\x1b[97m◎\x1b[93m \x1b[11G\x1b[24m \x1b[H");
}

// st paints each run of one rendition clipped to its cells: a blank of the
// line's colour would cut the mark's two-cell glyph in half. There the
// blank keeps the mark's colours.
TEST_F(RendererTest, TheBlankBesideAMarkKeepsTheMarksColourWhereRunsAreClipped) {
  renderer = Renderer(ColourMode::Standard, Charset::Utf8, {.clipsRuns = true});
  plane.clear(9);
  draw();
  plane.drawLine(64, 32, 79, 32, 6);
  screen.placeCursor(2, 9);
  screen.write(SJ("◎"));
  screen.placeCursor(1, 1);
  EXPECT_EQ(draw(), "\n\x1b[9G\x1b[4m\x1b[58:5:11m\x1b[97m◎ \x1b[11G\x1b[24m \x1b[H");
}

TEST(RendererColours, ExactColoursWhereTheTerminalTakesThem) {
  TextScreen screen;
  GraphicPlane plane;
  plane.clear(9);
  Renderer renderer(ColourMode::Direct);
  const std::string first = renderer.frame(composeImage(screen, plane, {24, false}), 1, 1);
  EXPECT_EQ(first, "\x1b[?25l\x1b[0m\x1b[?7l\x1b[48;2;0;0;255m\x1b[H\x1b[2J\x1b[?25h");
  plane.drawLine(64, 32, 79, 32, 6);
  screen.setColour(6);
  screen.placeCursor(2, 10);
  screen.write("x");
  EXPECT_EQ(renderer.frame(composeImage(screen, plane, {24, false}), 1, 1),
            "\n\x1b[9G\x1b[4m\x1b[58:2::255:255:0m\x1b[38;2;255;255;0m x\x1b[H");
  // Without colour, nothing but the underline (still on from the line's
  // blanks, the last cells drawn).
  Renderer plain(ColourMode::None);
  plain.frame(composeImage(TextScreen{}, plane, {24, true}), 1, 1);
  EXPECT_EQ(plain.frame(composeImage(screen, plane, {24, true}), 1, 1), "\n\x1b[9Cx\x1b[H");
}

// In EUC-JP and Shift-JIS the characters go in that set; the thin edge
// lines, which neither has, become "|".
TEST(RendererCharsets, CharactersInTheTerminalsSet) {
  TextScreen screen;
  GraphicPlane plane;
  struct Case {
    Charset charset;
    std::string text;
  };
  const Case cases[] = {
      {Charset::Utf8, "\x1b[3;9H\u23B8馬ｱ  \b\b◎\x1b[15Gx\x1b[H"},
      {Charset::EucJp, "\x1b[3;9H|\xC7\xCF\x8E\xB1  \b\b\xA1\xFD\x1b[15Gx\x1b[H"},
      {Charset::ShiftJis, "\x1b[3;9H|\x94\x6E\xB1  \b\b\x81\x9D\x1b[15Gx\x1b[H"},
  };
  for (const Case& c : cases) {
    Renderer renderer(ColourMode::None, c.charset);
    renderer.frame(composeImage(TextScreen{}, GraphicPlane{}, {24, true}), 1, 1);
    plane.drawLine(64, 32, 64, 47, 6);  // a vertical line in the blank column 9 of row 3
    screen.placeCursor(3, 10);
    screen.write(SJ("馬ｱ◎x"));
    EXPECT_EQ(renderer.frame(composeImage(screen, plane, {24, true}), 1, 1), c.text)
        << static_cast<int>(c.charset);
  }
}

TEST_F(RendererTest, TheCursorHiddenOrShownAsAsked) {
  draw();
  screen.placeCursor(4, 4);
  EXPECT_EQ(draw(false), "\x1b[4;4H\x1b[?25l");
  EXPECT_EQ(draw(false), "");
  screen.placeCursor(4, 6);
  screen.write("x");
  EXPECT_EQ(draw(false), "\x1b[6G\x1b[97mx");
  EXPECT_EQ(draw(true), "\x1b[?25h");
}

TEST_F(RendererTest, CursorMoveAloneAndBeepOnce) {
  draw();
  screen.placeCursor(9, 20);
  EXPECT_EQ(draw(), "\x1b[9;20H");
  screen.placeCursor(9, 1);
  EXPECT_EQ(renderer.frame(composeImage(screen, plane, {24, false}), 9, 1, true), "\r\a");
}

TEST_F(RendererTest, RestoreLeavesTheCursorBelowTheLastUsedRow) {
  screen.placeCursor(11, 5);
  screen.write("end");
  screen.placeCursor(3, 3);
  draw();
  EXPECT_EQ(renderer.restoreBytes(), "\x1b[0m\x1b[11H\r\n\x1b[?7h\x1b[?25h");
}

}  // namespace
