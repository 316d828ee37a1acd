/*
 * Checks first the mapping from a column to its field and prompt, then the re-entry on a scripted
 * machine. The CellField tests build race conditions by hand and need no screen. The
 * CellReentryTest cases start a race through the fixture, queue keys on the scripted frontend and
 * look at the stored table, the text rows and the beeps. When the queued keys run out, the next
 * wait throws ScriptEnded, which leaves the screen as it stood at that question.
 */
#include "editor/cell_reentry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/correction_editor.h"
#include "machine/sjis.h"
#include "test_support/editor_fixture.h"

namespace {

// A race of 18 runners; the tables below give its class and going as codes.
RaceConditions race(std::int16_t raceClass, std::int16_t going, bool marks) {
  RaceConditions r;
  r.runnerCount = 18;
  r.raceClass = RaceClass{raceClass};
  r.going = Going{going};
  // One flag drives both kinds of marks; a race with only one kind is made by changing the result,
  // as paperOnly is below.
  r.usePaperMarks = marks;
  r.useOwnMarks = marks;
  return r;
}

}  // namespace

// From column 3 on the anchors lie six cells apart: column 3 gives 28 and column 10 gives 28 + 7 *
// 6 = 70. The training prompt is worded differently in the regular classes, so the tables check
// the choice of prompt too.
TEST(CellField, EveryColumnOfEveryClassWithAllFieldsAsked) {
  struct Case {
    int column;
    Field field;
    int inputColumn;  // 0: the field sits at its own columns
    const char* prompt;
  };
  const Case maiden[] = {
      {1, Field::weight, 0, "番の斤量を入力して下さい(端数は切り上げ)"},
      {2, Field::pedigree, 0, "番の血統を(A)(B)(C)で入力して下さい"},
      {3, Field::distanceAptitude, 28, "番の距離適正を(A)(B)(C)(D)(E)で入力して下さい"},
      {4, Field::jockey, 34, "番の騎手の巧さを(A)(B)(C)(D)(E)で入力して下さい"},
      {5, Field::training, 40, "番の調教は↑(A),／(B),→(C),＼(D),↓(E)"},
      {6, Field::paperMark, 46, "番の新聞予想、◎(A),○(B),▲(C),△(D),無(E)"},
      {7, Field::ownMark, 52, "番の貴方の予想、◎(A),○(B),▲(C),△(D),無(E)"},
      {8, Field::heavyAptitude, 58, "番の重馬場の適正を(A)(B)(C)で入力して下さい"},
  };
  const Case regular[] = {
      {1, Field::weight, 0, "番の斤量を入力して下さい(端数は切り上げ)"},
      {2, Field::courseAptitude, 0,
       "番の馬場(競馬場：芝／ダート)適正を(A)(B)(C)(D)(E)で入力して下さい"},
      {3, Field::distanceAptitude, 28, "番の距離適正を(A)(B)(C)(D)(E)で入力して下さい"},
      {4, Field::runningStyle, 34, "番の脚質は、逃げ(A),先行(B),差し(C),追込(D),自在(E)"},
      {5, Field::placeRate, 40, "番の連対率、5割上(A),4割上(B),3割上(C),2割上(D),2割未(E)"},
      {6, Field::jockey, 46, "番の騎手の巧さを(A)(B)(C)(D)(E)で入力して下さい"},
      {7, Field::training, 52, "番の調教、↑(A),／(B),→(C),＼(D),↓(E)"},
      {8, Field::paperMark, 58, "番の新聞予想、◎(A),○(B),▲(C),△(D),無(E)"},
      {9, Field::ownMark, 64, "番の貴方の予想、◎(A),○(B),▲(C),△(D),無(E)"},
      {10, Field::heavyAptitude, 70, "番の重馬場の適正を(A)(B)(C)で入力して下さい"},
  };
  const Case steeplechase[] = {
      {1, Field::weight, 0, "番の斤量を入力して下さい(端数は切り上げ)"},
      {2, Field::jumping, 0, "番の飛越の巧さを(A)(B)(C)で入力して下さい"},
      {3, Field::placeRate, 28, "番の連対率、5割上(A),4割上(B),3割上(C),2割上(D),2割未(E)"},
      {4, Field::jockey, 34, "番の騎手の巧さを(A)(B)(C)(D)(E)で入力して下さい"},
      {5, Field::training, 40, "番の調教は↑(A),／(B),→(C),＼(D),↓(E)"},
      {6, Field::paperMark, 46, "番の新聞予想、◎(A),○(B),▲(C),△(D),無(E)"},
      {7, Field::ownMark, 52, "番の貴方の予想、◎(A),○(B),▲(C),△(D),無(E)"},
      {8, Field::heavyAptitude, 58, "番の重馬場の適正を(A)(B)(C)で入力して下さい"},
  };
  auto check = [](std::int16_t raceClass, const auto& cases, int lastColumn) {
    // Going 3 with marks leaves no field out; going 1 would drop the heavy going column.
    const RaceConditions r = race(raceClass, 3, true);
    for (const Case& c : cases) {
      std::optional<CellField> cell = cellField(r, c.column);
      // A failed ASSERT_TRUE leaves only this lambda: the empty cell is not dereferenced, and the
      // other classes are still checked.
      ASSERT_TRUE(cell) << raceClass << " column " << c.column;
      EXPECT_EQ(cell->field, c.field) << raceClass << " column " << c.column;
      EXPECT_EQ(cell->inputColumn.value_or(0), c.inputColumn)
          << raceClass << " column " << c.column;
      EXPECT_EQ(sjis::toUtf8(*cell->prompt), c.prompt) << raceClass << " column " << c.column;
    }
    // Maiden and steeplechase races check columns 9 and 10 here; for the regular classes
    // lastColumn is 10 and the loop does not run.
    for (int column = lastColumn + 1; column <= 10; ++column)
      EXPECT_FALSE(cellField(r, column)) << raceClass << " column " << column;
  };
  check(1, maiden, 8);
  for (std::int16_t regularClass : {std::int16_t{2}, std::int16_t{3}, std::int16_t{4}})
    check(regularClass, regular, 10);
  check(5, steeplechase, 8);
}

TEST(CellField, ColumnsNotAskedInTheRaceHaveNoField) {
  struct Case {
    std::int16_t raceClass;
    std::int16_t going;
    bool marks;
    int column;
    bool asked;
  } cases[] = {
      // 新聞 and 貴方 without marks.
      {1, 3, false, 6, false},
      {1, 3, false, 7, false},
      {5, 3, false, 6, false},
      {5, 3, false, 7, false},
      {2, 3, false, 8, false},
      {4, 3, false, 9, false},
      // 重 on good going; the other goings ask it.
      {1, 1, true, 8, false},
      {5, 1, true, 8, false},
      {3, 1, true, 10, false},
      {1, 2, true, 8, true},
      {5, 4, true, 8, true},
      {3, 2, true, 10, true},
      // The rest of the row stays.
      {2, 1, false, 7, true},
      {1, 1, false, 5, true},
      {5, 1, false, 5, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cellField(race(c.raceClass, c.going, c.marks), c.column).has_value(), c.asked)
        << c.raceClass << " going " << c.going << " marks " << c.marks << " column " << c.column;
  // Only paper marks: the own-mark column stays without a field.
  RaceConditions paperOnly = race(2, 1, false);
  paperOnly.usePaperMarks = true;
  EXPECT_TRUE(cellField(paperOnly, 8));
  EXPECT_FALSE(cellField(paperOnly, 9));
}

using CellReentryTest = EditorFixture;

// Columns 6 to 10 have no field here for three reasons: 6 and 7 are unused marks, 8 is the heavy
// going column on good going, 9 and 10 are empty in this class. No key is queued, so a question
// would throw ScriptEnded.
TEST_F(CellReentryTest, ACellWithoutAFieldOnlyBlanksThePromptRow) {
  startRace(5, RaceClass::newcomersAndMaidens, Going::good, false);
  const RunnerTable before = state.table;
  console.placeCursor(10, 1);
  console.printText(std::string(79, 'x'));
  for (float column : {6.0f, 7.0f, 8.0f, 9.0f, 10.0f}) {
    EditorCursor cursor{2, column, 49 + 48 * column, 65};
    reenterCell(console, state, cursor);
    EXPECT_EQ(row(10), pad("")) << column;
  }
  EXPECT_EQ(state.table.paperMark, before.paperMark);
  EXPECT_EQ(state.table.ownMark, before.ownMark);
  EXPECT_EQ(state.table.heavyAptitude, before.heavyAptitude);
  EXPECT_EQ(frontend.beeps(), 0u);
  EXPECT_EQ(changedPixels(), 0u);
}

namespace {

const std::string kHelp = "    [2][4][6][8]で移動。修正箇所(暗転)で[RET]で訂正";

// The seed has to match the cell: runner 3, column 1 gives (97, 81).
EditorCursor cursorAt(float runner, float column) {
  return EditorCursor{runner, column, 49 + 48 * column, 33 + 16 * runner};
}

}  // namespace

// With no key queued the question's wait throws, so the rows show the screen while it is asked.
// Runner 3 stands on row 6 and runner 12 on row 15; the number is printed from column 5 with its
// sign cell and a blank.
TEST_F(CellReentryTest, PromptAfterTheRunnerNumberAndTheMarkerInTheCell) {
  startRace(5);
  EXPECT_THROW(reenterCell(console, state, cursorAt(3, 1)), ScriptEnded);
  EXPECT_EQ(row(10), pad("     3 番の斤量を入力して下さい(端数は切り上げ)"));
  EXPECT_EQ(row(6), at(15, "**"));

  // A two-digit runner's prompt is one column longer.
  startRace(18);
  EXPECT_THROW(reenterCell(console, state, cursorAt(12, 4)), ScriptEnded);
  EXPECT_EQ(row(23), pad("     12 番の脚質は、逃げ(A),先行(B),差し(C),追込(D),自在(E)"));
  EXPECT_EQ(row(15), at(32, "****"));
}

// Five-step fields store A to E as 5 to 1, three-step fields A to C as 3 to 1. Runner 4 is on row
// 7, and a race of seven has its prompt on row 12.
TEST_F(CellReentryTest, StoresAndShowsTheOneRunnersValue) {
  struct Case {
    std::int16_t raceClass;
    float column;
    const char* key;
    std::vector<float> RunnerTable::*field;
    float stored;
    int echoColumn;
    const char* echo;
  } cases[] = {
      {1, 2, "b", &RunnerTable::pedigree, 2, 22, "B"},
      {2, 2, "a", &RunnerTable::courseAptitude, 5, 22, "A"},
      {5, 2, "C", &RunnerTable::jumping, 1, 22, "C"},
      {1, 3, "d", &RunnerTable::distanceAptitude, 2, 28, "D"},
      {5, 3, "c", &RunnerTable::placeRate, 3, 25, "3割上"},
      {3, 5, "a", &RunnerTable::placeRate, 5, 37, "5割上"},
      {1, 5, "d", &RunnerTable::training, 2, 39, "＼"},
      {4, 7, "b", &RunnerTable::training, 4, 51, "／"},
      {2, 9, "E", &RunnerTable::ownMark, 1, 63, "…"},
      {4, 10, "a", &RunnerTable::heavyAptitude, 3, 70, "A"},
      {5, 8, "b", &RunnerTable::heavyAptitude, 2, 58, "B"},
  };
  for (const Case& c : cases) {
    startRace(7, RaceClass{c.raceClass});
    // Cleared so that a column left by the case before cannot place this echo.
    state.input.inputColumn = 0;
    const std::size_t beepsBefore = frontend.beeps();
    // A refused key beeps and asks the same cell again.
    frontend.key(keys::kEscape).type(c.key);
    reenterCell(console, state, cursorAt(4, c.column));
    const std::string label = std::to_string(c.raceClass) + " column " + std::to_string(c.column);
    // The other runners must keep their 1, so a value stored for the wrong runner shows wherever
    // it is not 1 itself.
    for (std::size_t i = 1; i <= 7; ++i)
      EXPECT_EQ((state.table.*c.field)[i], i == 4 ? c.stored : 1.0f) << label << " runner " << i;
    EXPECT_EQ(row(7), at(c.echoColumn, c.echo)) << label;
    EXPECT_EQ(row(12), pad("")) << label;
    EXPECT_EQ(state.input.currentRunner, 4) << label;
    EXPECT_EQ(frontend.beeps() - beepsBefore, 1u) << label;
  }
}

TEST_F(CellReentryTest, AfterReturnTheSameCellIsDarkAndTheHelpIsBack) {
  startRace(5);
  // Down to runner 3, right to the course column with the longest prompt, RET, then "a".
  frontend.type("226").key(keys::kReturn).type("a");
  EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
  EXPECT_EQ(state.table.courseAptitude[3], 5.0f);
  EXPECT_EQ(row(6), at(22, "A"));
  EXPECT_EQ(row(10), pad(kHelp));
  EXPECT_TRUE(onlyCellPainted(3, 2, 0));

  // A weight, typed as two digits.
  startRace(5);
  // Up from runner 1 wraps to runner 5. The second digit completes the weight: no RET is queued
  // after it.
  frontend.type("8").key(keys::kReturn).type("52");
  EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
  EXPECT_EQ(state.table.weight[5], 52.0f);
  EXPECT_EQ(row(8), at(15, "52"));
  EXPECT_EQ(row(10), pad(kHelp));
  EXPECT_TRUE(onlyCellPainted(5, 1, 0));
}
