/*
 * Runs short actions on a fresh TextScreen and compares what they leave: the text row by row, the
 * cursor, the scroll count and the pairing of lead and trail cells. A second table compares the
 * screen with a copy taken before each action, to tie the version marks to the cells that really
 * changed. The last test puts a ShownFrame over a screen and a plane, where take makes the present
 * state the one compared with next and peek only looks. Text goes in as UTF-8 literals converted
 * to Shift-JIS, so a column is one Shift-JIS byte.
 */
#include "machine/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "machine/frame_changes.h"
#include "machine/sjis.h"
#include "test_support/plane_pixel.h"
#include "test_support/screen_text.h"
#include "test_support/text_screen_peer.h"

namespace {

using screen_text::rowOf;

// Only the cases that scroll name a scroll count; the others rely on the default of 0, so an
// unexpected scroll fails them too.
struct Case {
  const char* name;
  std::function<void(TextScreen&)> act;
  // Whole rows expected afterwards (every other row blank).
  std::vector<std::pair<int, std::string>> rows;
  int cursorRow;
  int cursorColumn;
  std::uint64_t scrolls = 0;
};

// Row and column are 1-based. After conversion あ is two bytes and fills two cells, though its
// UTF-8 has three.
void writeAt(TextScreen& s, int row, int column, const char* utf8) {
  s.placeCursor(row, column);
  s.write(sjis::literal(utf8));
}

TEST(TextScreen, WritesWrapsScrollsAndKeepsCharactersWhole) {
  const Case cases[] = {
      {"a line past column 80 goes on at column 1 of the next row",
       [](TextScreen& s) { writeAt(s, 3, 78, "abcde"); },
       {{3, rowOf({{78, "abc"}})}, {4, rowOf({{1, "de"}})}},
       4,
       3},
      {"a double-byte character that does not fit goes to the next row",
       [](TextScreen& s) { writeAt(s, 3, 80, "あ"); },
       {{4, rowOf({{1, "あ"}})}},
       4,
       3},
      {"a single character over the second half blanks the first",
       [](TextScreen& s) {
         // あ fills columns 1 and 2, い columns 3 and 4. The x on column 2 takes the trail of あ, so
         // column 1 must turn blank while い stays.
         writeAt(s, 5, 1, "あい");
         writeAt(s, 5, 2, "x");
       },
       {{5, rowOf({{2, "xい"}})}},
       5,
       3},
      {"a double-byte character over two halves blanks both others",
       [](TextScreen& s) {
         // う on columns 2 and 3 takes the trail of あ and the lead of い, which leaves columns 1 and
         // 4 blank.
         writeAt(s, 5, 1, "あい");
         writeAt(s, 5, 2, "う");
       },
       {{5, rowOf({{2, "う"}})}},
       5,
       4},
      {"a single character over the first half blanks the second",
       [](TextScreen& s) {
         // The y takes the lead of い on column 3, so its trail on column 4 must turn blank; あ
         // beside it stays whole.
         writeAt(s, 5, 1, "あい");
         writeAt(s, 5, 3, "y");
       },
       {{5, rowOf({{1, "あy"}})}},
       5,
       4},
      {"a line end on row 25 scrolls the screen up",
       [](TextScreen& s) {
         // This text is pushed off the top, so row 1 is expected blank and only "last", moved from
         // row 25 to 24, is left.
         writeAt(s, 1, 1, "gone");
         writeAt(s, 25, 1, "last");
         s.newLine();
       },
       {{24, rowOf({{1, "last"}})}},
       25,
       1,
       1},
      {"writing the last cell of row 25 scrolls",
       [](TextScreen& s) { writeAt(s, 25, 80, "z"); },
       {{24, rowOf({{80, "z"}})}},
       25,
       1,
       1},
      {"control bytes and a lone lead byte show as blanks",
       [](TextScreen& s) {
         // The bytes go to write directly, since a lone 0x82 is not UTF-8 that writeAt could
         // convert. Nine bytes make nine cells, and the cursor on column 10 shows that the last
         // byte took a cell, which a trailing blank in the row text could not show.
         s.placeCursor(7, 1);
         s.write("a\tb\x1b[2Jc\x82");
       },
       {{7, rowOf({{1, "a b [2Jc"}})}},
       7,
       10},
  };
  for (const Case& c : cases) {
    TextScreen s;
    c.act(s);
    for (int r = 1; r <= kScreenRows; ++r) {
      // A row the case does not list must be blank over its full width, which catches text that
      // lands on a wrong row.
      std::string want = rowOf({});
      for (const auto& [row, text] : c.rows)
        if (row == r) want = text;
      EXPECT_EQ(s.rowText(r), want) << c.name << ", row " << r;
    }
    EXPECT_EQ(s.cursorRow(), c.cursorRow) << c.name;
    EXPECT_EQ(s.cursorColumn(), c.cursorColumn) << c.name;
    EXPECT_EQ(TextScreenPeer::scrolls(s), c.scrolls) << c.name;
    // Every lead cell is followed by its trail, and no trail stands alone.
    for (int r = 1; r <= kScreenRows; ++r)
      for (int col = 1; col <= kScreenColumns; ++col) {
        const CellPart part = s.cell(r, col).part;
        if (part == CellPart::Lead) {
          // Asserted before the neighbour is read: cells lie row after row, so column 81 would be
          // column 1 of the next row, or past the array on row 25.
          ASSERT_LT(col, kScreenColumns) << c.name;
          EXPECT_EQ(s.cell(r, col + 1).part, CellPart::Trail) << c.name;
        }
        if (part == CellPart::Trail) {
          // Column 0 would likewise be column 80 of the row above.
          ASSERT_GT(col, 1) << c.name;
          EXPECT_EQ(s.cell(r, col - 1).part, CellPart::Lead) << c.name;
        }
      }
  }
}

// Every cell whose content a change alters is marked with a version newer
// than the one seen before it, with its row; a write that leaves a cell as it
// was marks nothing.
TEST(TextScreen, MarksTheCellsAChangeAlters) {
  // With marksNothing false the count of marks is left open; the comparison with the earlier copy
  // then decides which cells must be marked.
  struct Change {
    const char* name;
    std::function<void(TextScreen&)> act;
    bool marksNothing;
  };
  const Change changes[] = {
      {"text", [](TextScreen& s) { writeAt(s, 5, 3, "xy"); }, false},
      {"the same text again", [](TextScreen& s) { writeAt(s, 2, 1, "abc"); }, true},
      {"the same double-byte character again", [](TextScreen& s) { writeAt(s, 3, 10, "あ"); },
       true},
      {"another character over both halves", [](TextScreen& s) { writeAt(s, 3, 10, "い"); }, false},
      {"half of a double-byte character", [](TextScreen& s) { writeAt(s, 3, 11, "z"); }, false},
      {"a character that straddles two", [](TextScreen& s) { writeAt(s, 4, 11, "う"); }, false},
      {"a blanked row", [](TextScreen& s) { s.blankRow(2); }, false},
      {"a scroll", [](TextScreen& s) { writeAt(s, 25, 79, "abc"); }, false},
      {"a clear", [](TextScreen& s) { s.clear(); }, false},
      {"the cursor alone", [](TextScreen& s) { s.placeCursor(9, 9), s.showCursor(false); }, true},
  };
  for (const Change& c : changes) {
    TextScreen s;
    // Something for the changes to meet: "abc" to repeat or blank, あ on columns 10 and 11 to
    // split, and かき on columns 10 to 13, where う on 11 and 12 straddles both.
    writeAt(s, 2, 1, "abc");
    writeAt(s, 3, 10, "あ");
    writeAt(s, 4, 10, "かき");
    const TextScreen before = s;
    // Taken after the setup, so that a cell version above it can only come from the action.
    const std::uint64_t seen = s.version();
    c.act(s);
    // The version grows even where no cell is marked, because the cursor moves in those cases too.
    EXPECT_GT(s.version(), seen) << c.name;
    int marked = 0;
    for (int r = 1; r <= kScreenRows; ++r)
      for (int col = 1; col <= kScreenColumns; ++col) {
        const bool isMarked = s.cellVersion(r, col) > seen;
        marked += isMarked;
        // The check runs one way: a changed cell must be marked, but a marked cell may look as it
        // did before.
        if (!(s.cell(r, col) == before.cell(r, col))) {
          EXPECT_TRUE(isMarked) << c.name << " at " << r << "," << col;
        }
        if (isMarked) {
          EXPECT_GT(s.rowVersion(r), seen) << c.name << " row " << r;
        }
      }
    if (c.marksNothing) {
      EXPECT_EQ(marked, 0) << c.name;
    }
  }
}

// The order of calls matters here, as each result is relative to the last take.
TEST(ShownFrame, TellsWhatChangedSinceTheLastFrame) {
  TextScreen screen;
  GraphicPlane plane;
  ShownFrame shown;
  EXPECT_TRUE(shown.take(screen, plane).whole());
  EXPECT_FALSE(shown.take(screen, plane).any());

  writeAt(screen, 4, 7, "x");
  // Blocks are 8 by 16 pixels and count from 0, so 100 / 8 gives 12 and 40 / 16 gives 2. Text rows
  // and columns count from 1.
  setPixel(plane, 100, 40, 3);  // block row 2, column 12
  FrameChanges changes = shown.peek(screen, plane);
  EXPECT_FALSE(changes.whole());
  EXPECT_TRUE(changes.textRow(4) && changes.textCell(4, 7));
  EXPECT_FALSE(changes.textRow(3) || changes.textCell(4, 6) || changes.textCell(4, 8));
  EXPECT_TRUE(changes.planeRow(2) && changes.planeBlock(2, 12));
  EXPECT_FALSE(changes.planeRow(1) || changes.planeBlock(2, 11));
  EXPECT_TRUE(changes.cursor());  // moved on by the write
  // The peek before it recorded nothing, so the changes are still there to take; the second take
  // finds none.
  EXPECT_TRUE(shown.take(screen, plane).any());
  EXPECT_FALSE(shown.take(screen, plane).any());

  // The cursor hidden, then shown again where it was: nothing to draw.
  screen.showCursor(false);
  changes = shown.peek(screen, plane);
  EXPECT_TRUE(changes.cursor());
  EXPECT_FALSE(changes.text() || changes.plane());
  // The peek with the cursor hidden did not record that state. The comparison is still with the
  // last frame taken, where the cursor was shown in this same place.
  screen.showCursor(true);
  EXPECT_FALSE(shown.peek(screen, plane).any());

  // Another screen, or a front-end that lost its display: all of it.
  const TextScreen other;
  EXPECT_TRUE(shown.peek(other, plane).whole());
  shown.forget();
  EXPECT_TRUE(shown.take(screen, plane).whole());
}

}  // namespace
