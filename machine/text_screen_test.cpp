#include "machine/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "machine/sjis.h"
#include "tests/screen_text.h"

namespace {

using screen_text::rowOf;

struct Case {
  const char* name;
  std::function<void(TextScreen&)> act;
  // Whole rows expected afterwards (every other row blank).
  std::vector<std::pair<int, std::string>> rows;
  int cursorRow;
  int cursorColumn;
  std::uint64_t scrolls = 0;
};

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
         writeAt(s, 5, 1, "あい");
         writeAt(s, 5, 2, "x");
       },
       {{5, rowOf({{2, "xい"}})}},
       5,
       3},
      {"a double-byte character over two halves blanks both others",
       [](TextScreen& s) {
         writeAt(s, 5, 1, "あい");
         writeAt(s, 5, 2, "う");
       },
       {{5, rowOf({{2, "う"}})}},
       5,
       4},
      {"a single character over the first half blanks the second",
       [](TextScreen& s) {
         writeAt(s, 5, 1, "あい");
         writeAt(s, 5, 3, "y");
       },
       {{5, rowOf({{1, "あy"}})}},
       5,
       4},
      {"a line end on row 25 scrolls the screen up",
       [](TextScreen& s) {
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
      std::string want = rowOf({});
      for (const auto& [row, text] : c.rows)
        if (row == r) want = text;
      EXPECT_EQ(s.rowText(r), want) << c.name << ", row " << r;
    }
    EXPECT_EQ(s.cursorRow(), c.cursorRow) << c.name;
    EXPECT_EQ(s.cursorColumn(), c.cursorColumn) << c.name;
    EXPECT_EQ(s.scrolls(), c.scrolls) << c.name;
    // Every lead cell is followed by its trail, and no trail stands alone.
    for (int r = 1; r <= kScreenRows; ++r)
      for (int col = 1; col <= kScreenColumns; ++col) {
        const CellPart part = s.cell(r, col).part;
        if (part == CellPart::Lead) {
          ASSERT_LT(col, kScreenColumns) << c.name;
          EXPECT_EQ(s.cell(r, col + 1).part, CellPart::Trail) << c.name;
        }
        if (part == CellPart::Trail) {
          ASSERT_GT(col, 1) << c.name;
          EXPECT_EQ(s.cell(r, col - 1).part, CellPart::Lead) << c.name;
        }
      }
  }
}

}  // namespace
