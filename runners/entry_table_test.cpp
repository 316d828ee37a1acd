/*
 * Checks the empty entry table pixel by pixel and row by row. Each test draws a race's table over
 * a plain plane through draw, then compares the pixels with a grid worked out from literal
 * coordinates and the text rows with written-out strings. Whole and fractional runner counts are
 * covered, and the header of each column set.
 */
#include "runners/entry_table.h"

#include <gtest/gtest.h>

#include <set>

#include "test_support/race_fixture.h"

namespace {

struct EntryTableTest : RaceFixture {
  // Draws the table of the race over a plane of the background colour 9.
  void draw(float runnerCount, RaceClass raceClass = RaceClass::open, Going going = Going::good) {
    stateRace(runnerCount, raceClass, going);
    console.fillRegion(0, 0, 9);
    // Only the text takes this colour; the grid is drawn in kGridColour whatever is set here.
    console.setColour(6);
    drawEntryTable(console, state.race);
  }

  // Every pixel of the plane: colour 6 exactly on the grid, 9 elsewhere.
  void expectGrid(int lastHorizontal, int bottom) {
    std::set<int> horizontals, verticals{64, 618};
    for (int y = 32; y <= lastHorizontal; y += 16) horizontals.insert(y);
    // For a whole runner count this is already the last row line and the set keeps it once; for
    // 5.5 runners it adds the box's bottom at 136.
    horizontals.insert(bottom);
    for (int x = 96; x <= 576; x += 48) verticals.insert(x);
    int wrong = 0;
    for (int y = 0; y < kPlaneHeight; ++y)
      for (int x = 0; x < kPlaneWidth; ++x) {
        bool onGrid = (horizontals.count(y) && x >= 64 && x <= 618) ||
                      (verticals.count(x) && y >= 32 && y <= bottom);
        // Every wrong pixel is counted but only the first five are reported, so a shifted grid
        // does not flood the output.
        if (pixel(x, y) != (onGrid ? 6 : 9) && ++wrong <= 5)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << pixel(x, y);
      }
    EXPECT_EQ(wrong, 0);
  }

  // Lines that run the whole width (horizontal) or height (vertical) in colour 6.
  int fullHorizontalLines() {
    int lines = 0;
    for (int y = 0; y < kPlaneHeight; ++y) {
      bool full = true;
      for (int x = 64; x <= 618; ++x) full = full && pixel(x, y) == 6;
      lines += full;
    }
    return lines;
  }
  // The height depends on the runner count, so the caller gives the bottom; the width is the same
  // for every table.
  int fullVerticalLines(int bottom) {
    int lines = 0;
    for (int x = 0; x < kPlaneWidth; ++x) {
      bool full = true;
      for (int y = 32; y <= bottom; ++y) full = full && pixel(x, y) == 6;
      lines += full;
    }
    return lines;
  }
};

TEST_F(EntryTableTest, GridOfFiveRunners) {
  draw(5);
  expectGrid(128, 128);
  EXPECT_EQ(fullHorizontalLines(), 7);
  EXPECT_EQ(fullVerticalLines(128), 13);  // the outline's two sides and 11 lines
  // The editor's seed pixels lie inside their cells.
  EXPECT_EQ(pixel(49 + 48, 33 + 16), 9);
  // Data column 10 of runner 5: x = 529 is one right of the column line at 528, and y = 113 is one
  // below the row line at 112.
  EXPECT_EQ(pixel(49 + 480, 33 + 80), 9);
}

TEST_F(EntryTableTest, GridOfEighteenRunners) {
  draw(18, RaceClass::newcomersAndMaidens, Going::heavy);
  // 16 × 18 + 48 = 336. A maiden race fills fewer data columns, yet the grid keeps all 11 column
  // lines.
  expectGrid(336, 336);
  EXPECT_EQ(fullHorizontalLines(), 20);
  EXPECT_EQ(fullVerticalLines(336), 13);
  EXPECT_EQ(promptRow(state.race), 23);
}

TEST_F(EntryTableTest, FractionalCountReachesIntoTheNextRow) {
  draw(5.5f);
  // The outline and the verticals go down to y = 136, the last full row
  // line stays at y = 128.
  expectGrid(128, 136);
  // Seven row lines from 32 to 128, and the box's bottom at 16 × 5.5 + 48 = 136.
  EXPECT_EQ(fullHorizontalLines(), 8);
  for (int r = 4; r <= 8; ++r) EXPECT_EQ(row(r), at(10, " " + std::to_string(r - 3))) << r;
  EXPECT_EQ(row(9), pad(""));
  // A half is rounded to the even number: 5.5 + 4 = 9.5 becomes 10, and 5.5 + 5 = 10.5 becomes 10
  // too, so both rows coincide for this count.
  EXPECT_EQ(bannerRow(state.race), 10);
  EXPECT_EQ(promptRow(state.race), 10);
}

TEST_F(EntryTableTest, TextRowsOfEighteenRunners) {
  draw(18, RaceClass::open, Going::heavy);
  EXPECT_EQ(row(1), pad(""));
  EXPECT_EQ(row(2), pad(""));
  EXPECT_EQ(row(3), at(9, "馬番 斤量  ｺｰｽ   距離  脚質  戦績  騎手  調教  新聞  貴方   重   Comp"));
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(row(i + 3), at(10, " " + std::to_string(i))) << i;
  for (int i = 10; i <= 18; ++i) EXPECT_EQ(row(i + 3), at(10, std::to_string(i))) << i;
  // Horse 18 is on row 21, so the table must print nothing below it.
  for (int r = 22; r <= 25; ++r) EXPECT_EQ(row(r), pad("")) << r;
  // The blanks between the headings are printed as well, so they carry the colour too, up to the
  // end of "Comp" at 77.
  for (int c = 9; c <= 77; ++c) EXPECT_EQ(screen().cell(3, c).colour, 6) << c;
  EXPECT_EQ(screen().cell(21, 11).colour, 6);
}

TEST_F(EntryTableTest, HeaderOfEachColumnSetWithAndWithoutHeavyGoing) {
  struct Case {
    RaceClass raceClass;
    Going going;
    const char* header;
  } cases[] = {
      {RaceClass::newcomersAndMaidens, Going::slightlyHeavy,
       " 斤量  血統  距離  騎手  調教  新聞  貴方   重               Comp"},
      {RaceClass::newcomersAndMaidens, Going::good,
       " 斤量  血統  距離  騎手  調教  新聞  貴方                    Comp"},
      {RaceClass::steeplechase, Going::bad,
       " 斤量  飛越  戦績  騎手  調教  新聞  貴方   重               Comp"},
      {RaceClass::steeplechase, Going::good,
       " 斤量  飛越  戦績  騎手  調教  新聞  貴方                    Comp"},
      {RaceClass::upTo9Million, Going::heavy,
       " 斤量  ｺｰｽ   距離  脚質  戦績  騎手  調教  新聞  貴方   重   Comp"},
      {RaceClass::upTo15Million, Going::good,
       " 斤量  ｺｰｽ   距離  脚質  戦績  騎手  調教  新聞  貴方        Comp"},
      {RaceClass::open, Going::slightlyHeavy,
       " 斤量  ｺｰｽ   距離  脚質  戦績  騎手  調教  新聞  貴方   重   Comp"},
  };
  // The heavy-going heading is in data column 8 of the maiden and steeplechase sets and in column
  // 10 of the regular one. Off it, blanks of the same width keep "Comp" in place.
  for (const Case& c : cases) {
    draw(6, c.raceClass, c.going);
    EXPECT_EQ(row(3), at(9, std::string("馬番") + c.header))
        << static_cast<int>(c.raceClass) << "/" << static_cast<int>(c.going);
    // "Comp" at columns 74 to 77 in every header.
    EXPECT_EQ(screen().cell(3, 74).byte, 'C');
    EXPECT_EQ(screen().cell(3, 77).byte, 'p');
    // The grid is the same with or without the heavy-going column.
    expectGrid(144, 144);
  }
}

}  // namespace
