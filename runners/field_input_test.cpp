/*
 * Drives readCells and enterField with scripted keys and compares whole screen rows, table
 * entries, beeps and the current runner with the expected result. stateRace comes first, since it
 * clears the screen, resets the input mode and makes a new table; then the runner and column are
 * set, the keys queued and the call made. The front-end and its beep count outlive the cases of a
 * test, so cases that beep compare differences. Where a script runs out on purpose, ScriptEnded
 * stops the input in mid-cell and the half-filled state can be checked.
 */
#include "runners/field_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/dialogue.h"
#include "machine/sjis.h"
#include "test_support/race_fixture.h"

namespace {

using FieldInputTest = RaceFixture;

// The longest script, "a 4-+58", beeps four times: "a" and the blank cannot be tens, "-" is no
// units digit and throws away the 4, and "+" is then read as a new first key. Only 5 and 8 remain,
// giving 58.
TEST_F(FieldInputTest, WeightTakesTwoDigitsFrom48To65) {
  struct Case {
    const char* keys;
    float stored;
    const char* shown;
    std::size_t beeps;
  } cases[] = {
      {"48", 48, "48", 0},      {"65", 65, "65", 0},
      {"4755", 55, "55", 1},  // 47 is too light: again from the first digit
      {"6650", 50, "50", 1},  // 66 is too heavy
      {"349", 49, "49", 1},   // 3 cannot start a weight
      {"761", 61, "61", 1},   // nor can 7
      {"5x52", 52, "52", 1},  // the second key must be a digit
      {"a 4-+58", 58, "58", 4}, {"60", 60, "60", 0},
  };
  for (const Case& c : cases) {
    stateRace(9);
    singleCellAt(3);
    std::size_t beepsBefore = frontend.beeps();
    frontend.type(c.keys);
    readCells(console, state, Field::weight);
    EXPECT_EQ(state.table.weight[3], c.stored) << c.keys;
    EXPECT_EQ(row(6), at(15, c.shown)) << c.keys;
    EXPECT_EQ(frontend.beeps() - beepsBefore, c.beeps) << c.keys;
    EXPECT_EQ(state.input.currentRunner, 3) << c.keys;
    // The neighbours still hold the 1 of a fresh table, so a single-cell read wrote to entry 3
    // alone.
    EXPECT_EQ(state.table.weight[2], 1) << c.keys;
    EXPECT_EQ(state.table.weight[4], 1) << c.keys;
    EXPECT_EQ(frontend.keysLeft(), 0u) << c.keys;
  }
}

// Stops the weight input at two points by letting the script run out, once after a refused total
// and once between the two digits.
TEST_F(FieldInputTest, WeightCellShowsEveryStepOfTheCycle) {
  stateRace(9);
  singleCellAt(3);
  std::vector<std::pair<int, int>> cursors;
  // The front-end calls this before it looks at the script, so the wait that finds no key is
  // recorded too: two keys give three cursor positions.
  frontend.onFrame([&](const TextScreen& s, const GraphicPlane&, FrameCause cause) {
    if (cause != FrameCause::KeyWait) return;
    cursors.emplace_back(s.cursorRow(), s.cursorColumn());
  });
  frontend.type("4");
  frontend.type("7");  // 47: refused, back to "**"
  EXPECT_THROW(readCells(console, state, Field::weight), ScriptEnded);
  EXPECT_EQ(row(6), at(15, "**"));
  EXPECT_EQ(state.table.weight[3], 0);  // a restarted weight holds nothing yet
  EXPECT_EQ(frontend.beeps(), 1u);
  // The first key is read on the cell, the second one where the line ended.
  ASSERT_EQ(cursors.size(), 3u);
  EXPECT_EQ(cursors[0], std::make_pair(6, 15));
  EXPECT_EQ(cursors[1], std::make_pair(7, 1));
  EXPECT_EQ(cursors[2], std::make_pair(6, 15));

  // The second half ends in the wait for the units. The tens digit is already stored as 10 * 5 =
  // 50, and the star still stands for the missing digit.
  frontend.type("5");
  singleCellAt(3);
  EXPECT_THROW(readCells(console, state, Field::weight), ScriptEnded);
  EXPECT_EQ(row(6), at(15, "5*"));
  EXPECT_EQ(state.table.weight[3], 50);
}

// Covers both scales, where A counts 3 on a three-grade field and 5 on a five-grade one, and both
// kinds of column. Pedigree stays at 22 whatever the input column is, while runningStyle moves
// with it: 34 - 2 = 32. Small and capital letters must give the same grade and the same echo.
TEST_F(FieldInputTest, GradeFieldsEchoAndStoreTheirKey) {
  struct Case {
    Field field;
    int inputColumn;
    const char* key;
    float stored;
    int column;
    const char* shown;
  } cases[] = {
      {Field::pedigree, 0, "b", 2, 22, "B"},         {Field::pedigree, 34, "A", 3, 22, "A"},
      {Field::jumping, 0, "c", 1, 22, "C"},          {Field::courseAptitude, 0, "a", 5, 22, "A"},
      {Field::courseAptitude, 0, "D", 2, 22, "D"},   {Field::distanceAptitude, 28, "b", 4, 28, "B"},
      {Field::runningStyle, 34, "a", 5, 32, "逃げ"}, {Field::runningStyle, 34, "E", 1, 32, "自在"},
      {Field::runningStyle, 34, "c", 3, 32, "差し"}, {Field::placeRate, 40, "c", 3, 37, "3割上"},
      {Field::placeRate, 28, "E", 1, 25, "2割未"},   {Field::placeRate, 40, "a", 5, 37, "5割上"},
      {Field::jockey, 46, "e", 1, 46, "E"},          {Field::training, 52, "d", 2, 51, "＼"},
      {Field::training, 40, "A", 5, 39, "↑"},        {Field::paperMark, 58, "E", 1, 57, "…"},
      {Field::paperMark, 46, "a", 5, 45, "◎"},       {Field::ownMark, 64, "b", 4, 63, "○"},
      {Field::ownMark, 52, "C", 3, 51, "▲"},         {Field::heavyAptitude, 70, "a", 3, 70, "A"},
      {Field::heavyAptitude, 58, "B", 2, 58, "B"},
  };
  for (const Case& c : cases) {
    stateRace(9, RaceClass::open, Going::heavy);
    singleCellAt(3, c.inputColumn);
    frontend.type(c.key);
    readCells(console, state, c.field);
    // The field's facts hold a pointer to a member of the table, so one check serves every column.
    const auto& stored = state.table.*factsOf(c.field).column;
    EXPECT_EQ(stored[3], c.stored) << c.key << " in field " << static_cast<int>(c.field);
    EXPECT_EQ(stored[2], 1);
    EXPECT_EQ(stored[4], 1);
    EXPECT_EQ(row(6), at(c.column, c.shown)) << c.key << " in field " << static_cast<int>(c.field);
    EXPECT_EQ(state.input.currentRunner, 3);
    EXPECT_EQ(frontend.beeps(), 0u);
  }
}

TEST_F(FieldInputTest, RefusedKeyBeepsAndShowsTheMarkerAgain) {
  struct Case {
    Field field;
    int inputColumn;
    int column;
    const char* marker;
  } cases[] = {
      {Field::pedigree, 0, 22, "*"},         {Field::jockey, 34, 34, "*"},
      {Field::runningStyle, 34, 32, "****"}, {Field::placeRate, 40, 37, "*****"},
      {Field::training, 52, 51, "**"},       {Field::heavyAptitude, 58, 58, "*"},
  };
  // "F" is the first letter past the grades, and the full-width letter is a different key from the
  // plain "A" although it looks alike.
  const Key refused[] = {keys::kReturn, " ", keys::kEscape, "5", "F", "f", keys::kOther, SJ("Ａ")};
  for (const Case& c : cases) {
    stateRace(9, RaceClass::open, Going::heavy);
    singleCellAt(3, c.inputColumn);
    // Starts a new list for each case, so the count below covers this case's waits only: eight
    // refused keys and the last wait, which throws, make nine.
    recordRowAtEveryKey(6);
    std::size_t beepsBefore = frontend.beeps();
    for (const Key& k : refused) frontend.key(k);
    EXPECT_THROW(readCells(console, state, c.field), ScriptEnded);
    EXPECT_EQ(frontend.beeps() - beepsBefore, std::size(refused));
    // Every key was asked for on a fresh marker, and nothing was stored.
    ASSERT_EQ(recorded().size(), std::size(refused) + 1);
    for (const std::string& r : recorded()) EXPECT_EQ(r, at(c.column, c.marker));
    EXPECT_EQ(screen().cursorRow(), 6);
    EXPECT_EQ(screen().cursorColumn(), c.column);
  }
  // stateRace replaced the table for each case, so this looks at the last one, heavyAptitude. Its
  // entry keeps the starting 1 because a grade is stored only after an accepted key.
  EXPECT_EQ(state.table.heavyAptitude[3], 1);
}

// D and E are grades on a five-grade field such as courseAptitude, but here each of the four
// beeps, and only the closing "b" is stored, as 2.
TEST_F(FieldInputTest, ThreeGradeFieldRefusesDAndE) {
  stateRace(9);
  singleCellAt(3);
  frontend.type("DEdeb");
  readCells(console, state, Field::pedigree);
  EXPECT_EQ(frontend.beeps(), 4u);
  EXPECT_EQ(state.table.pedigree[3], 2);
  EXPECT_EQ(row(6), at(22, "B"));
}

TEST_F(FieldInputTest, EnterFieldShowsItsPromptAndWalksDownTheColumn) {
  stateRace(7, RaceClass::newcomersAndMaidens, Going::good);
  state.input.currentRunner = 1;
  // Text on the prompt row before the call: the exact comparison of row 12 below holds only if
  // enterField blanks the row before it prints.
  console.placeCursor(12, 1);
  console.printText("leftover of an earlier prompt");
  frontend.type("abcabCA");
  enterField(console, state, Field::pedigree);
  EXPECT_EQ(row(12), at(10, "馬の血統を(A)(B)(C)で入力して下さい"));
  const char* shown = "ABCABCA";
  const float stored[] = {3, 2, 1, 3, 2, 1, 3};
  // Runner i is shown on row i + 3 and stored in entry i, while the expected values start at index
  // 0.
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(row(i + 3), at(22, std::string(1, shown[i - 1]))) << i;
    EXPECT_EQ(state.table.pedigree[static_cast<std::size_t>(i)], stored[i - 1]) << i;
  }
  // The runner is raised before it is compared with the count, so a finished pass leaves it one
  // past the last: 7 + 1 = 8.
  EXPECT_EQ(state.input.currentRunner, 8);
}

// With a count of 5.5, runner 5 is still within it and 6 is not, so the pass takes five weights,
// ten keys, and stops with the current runner at 6.
TEST_F(FieldInputTest, WeightPassFillsEveryRunnerOfAFractionalCount) {
  stateRace(5.5f);
  state.input.currentRunner = 1;
  frontend.type("4849505152");
  enterField(console, state, Field::weight);
  EXPECT_EQ(row(10), at(10, "斤量を入力して下さい(端数は切り上げ)"));
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(row(i + 3), at(15, std::to_string(47 + i))) << i;
    EXPECT_EQ(state.table.weight[static_cast<std::size_t>(i)], static_cast<float>(47 + i));
  }
  EXPECT_EQ(state.table.weight[6], 0);  // entry 6 exists but is no runner
  EXPECT_EQ(state.input.currentRunner, 6);
}

// Each key wait asks for the runner's cell of the field, under the prompt:
// its place, its name and what it shows; nothing once the field is done.
TEST_F(FieldInputTest, EachWaitAsksForTheCellBeingFilled) {
  stateRace(5.5f);
  state.input.currentRunner = 1;
  std::vector<std::string> asked;
  frontend.onFrame([&asked](const TextScreen& s, const GraphicPlane&, FrameCause cause) {
    if (cause != FrameCause::KeyWait) return;
    const Asking& a = s.asking();
    // One line per wait: prompt row, cell row with its first and last column, then the cell's
    // name, its text at that moment and whether escape leaves.
    asked.push_back(std::to_string(a.questionRow) + " " + std::to_string(a.cellRow) + ":" +
                    std::to_string(a.cellFirstColumn) + "-" + std::to_string(a.cellLastColumn) +
                    " " + sjis::toUtf8(a.cellName) + "|" +
                    s.rowText(a.cellRow, a.cellFirstColumn, a.cellLastColumn) + "|" +
                    (a.escapeLeaves ? "escape" : ""));
  });
  frontend.type("4849505152");
  enterField(console, state, Field::weight);
  // Two waits for each of five runners. Runner n has entries 2n - 2 and 2n - 1, so entry 9 is
  // runner 5 waiting for the units of 52.
  ASSERT_EQ(asked.size(), 10u);
  EXPECT_EQ(asked[0], "10 4:13-18 1番 斤量|  **  |");
  EXPECT_EQ(asked[1], "10 4:13-18 1番 斤量|  4*  |");
  EXPECT_EQ(asked[2], "10 5:13-18 2番 斤量|  **  |");
  EXPECT_EQ(asked[9], "10 8:13-18 5番 斤量|  5*  |");
  EXPECT_EQ(screen().asking(), Asking{});
}

TEST_F(FieldInputTest, UnusedMarksShowDashesWithoutAQuestion) {
  for (Field field : {Field::paperMark, Field::ownMark}) {
    // Switches off just the kind of mark under test and leaves the other in use.
    stateRace(7, RaceClass::newcomersAndMaidens, Going::good, field != Field::paperMark,
              field != Field::ownMark);
    state.input.currentRunner = 1;
    state.input.inputColumn = 46;
    console.placeCursor(12, 1);
    console.printText("leftover");
    enterField(console, state, field);  // reads no key: the script is empty
    EXPECT_EQ(row(12), pad(""));
    // The dashes stand one column left of the input column, 46 - 1 = 45, and end at runner 7 on
    // row 10. The table is not touched, so the marks keep their 1.
    for (int r = 4; r <= 10; ++r) EXPECT_EQ(row(r), at(45, "--")) << r;
    EXPECT_EQ(row(11), pad(""));
    for (std::size_t i = 1; i <= 7; ++i) {
      EXPECT_EQ(state.table.paperMark[i], 1);
      EXPECT_EQ(state.table.ownMark[i], 1);
    }
  }
}

// Every row is filled beforehand, so a stray print or blanking anywhere would show. The prompt row
// is blanked before the field is found not to be asked, and the empty script would throw on any
// key wait.
TEST_F(FieldInputTest, HeavyAptitudeOnGoodGoingOnlyBlanksThePromptRow) {
  stateRace(7, RaceClass::open, Going::good);
  state.input.currentRunner = 1;
  state.input.inputColumn = 70;
  for (int r = 1; r <= 25; ++r) {
    console.placeCursor(r, 1);
    console.printText(std::string(79, 'x'));
  }
  enterField(console, state, Field::heavyAptitude);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(row(r), pad(r == 12 ? "" : std::string(79, 'x'))) << r;
  for (std::size_t i = 1; i <= 7; ++i) EXPECT_EQ(state.table.heavyAptitude[i], 1);
}

}  // namespace
