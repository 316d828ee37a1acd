/*
 * Runs the correction editor on scripted keys and looks at the painted cell, the text rows, the
 * colours and the cursor. Where no Escape is queued, the run ends with ScriptEnded at a key wait,
 * and the editor's current cell is still dark for the check. Where Escape is queued, the editor
 * returns normally and has given the cell its background back. The first test drives moveCursor
 * alone, without a screen.
 */
#include "editor/correction_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_cursor.h"
#include "machine/sjis.h"
#include "test_support/editor_fixture.h"
#include "test_support/text_screen_peer.h"

namespace {

const std::string kTitle = "    データ修正 [ESC]で修正終了";
const std::string kHelp = "    [2][4][6][8]で移動。修正箇所(暗転)で[RET]で訂正";

}  // namespace

// Forty steps go round 18 rows twice and ten columns four times, so a seed that slips at a wrap is
// caught.
TEST(EditorCursor, EveryMoveKeepsTheSeedOnItsCell) {
  // 5.5 runners: horse numbers 1 to 5, so the cursor wraps on row 5.
  for (int lastRow : {5, 18}) {
    for (CursorMove move :
         {CursorMove::Up, CursorMove::Down, CursorMove::Left, CursorMove::Right}) {
      EditorCursor cursor;
      for (int step = 0; step < 40; ++step) {
        moveCursor(cursor, move, lastRow);
        ASSERT_GE(cursor.row, 1);
        ASSERT_LE(cursor.row, static_cast<float>(lastRow));
        ASSERT_GE(cursor.column, 1);
        ASSERT_LE(cursor.column, 10);
        ASSERT_EQ(cursor.seedX, 49 + 48 * cursor.column) << lastRow << " step " << step;
        ASSERT_EQ(cursor.seedY, 33 + 16 * cursor.row) << lastRow << " step " << step;
      }
    }
  }
}

using CorrectionEditorTest = EditorFixture;

TEST_F(CorrectionEditorTest, StartsWithTitleHelpAndTheFirstCellDark) {
  startRace(5);
  console.placeCursor(9, 1);
  console.printText(std::string(79, 'x'));
  EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
  // The title row is blanked from column 5 to 78, then the title written.
  std::string titleRow = pad("xxxx" + kTitle.substr(4));
  // The x in column 79 lies beyond the blanking and stays. It is counted from the end because the
  // title takes more bytes than cells.
  titleRow[titleRow.size() - 2] = 'x';
  EXPECT_EQ(row(9), titleRow);
  EXPECT_EQ(screen().cell(9, 5).colour, 5);
  EXPECT_EQ(row(10), pad(kHelp));
  EXPECT_EQ(screen().cell(10, 5).colour, 7);
  // The title's colour must not stay set, or the help and later texts would take it.
  EXPECT_EQ(TextScreenPeer::colour(screen()), 7);
  EXPECT_TRUE(onlyCellPainted(1, 1, 0));
}

TEST_F(CorrectionEditorTest, LiquidCrystalTitleColour) {
  // The last argument is the background: with 5 the title is written in colour 7, not in 5 as
  // above.
  startRace(5, RaceClass::upTo9Million, Going::heavy, true, 5);
  EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
  EXPECT_EQ(row(9), pad(kTitle));
  EXPECT_EQ(screen().cell(9, 5).colour, 7);
  EXPECT_TRUE(onlyCellPainted(1, 1, 0));
}

// Rows 0 and -1 count from the last runner: with 18 runners they mean 18 and 17. "684" goes to
// column 2, up to the last runner and back to column 1.
TEST_F(CorrectionEditorTest, MovesWrapAroundInAllFourDirections) {
  struct Case {
    const char* keys;
    int row;  // 0 for the last runner, -1 for the one above it
    int column;
  } cases[] = {
      {"8", 0, 1},          {"88", -1, 1}, {"4", 1, 10}, {"44", 1, 9}, {"6666666666", 1, 1},
      {"666666666", 1, 10}, {"46", 1, 1},  {"82", 1, 1}, {"2", 2, 1},  {"684", 0, 1},
  };
  for (float count : {5.0f, 18.0f}) {
    const int n = static_cast<int>(count);
    for (const Case& c : cases) {
      startRace(count);
      frontend.type(c.keys);
      EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
      int expectedRow = c.row > 0 ? c.row : n + c.row;
      EXPECT_TRUE(onlyCellPainted(expectedRow, c.column, 0)) << n << " runners, keys " << c.keys;
    }
    // Down from the last runner goes back to runner 1.
    startRace(count);
    frontend.type(std::string(static_cast<std::size_t>(n - 1), '2'));
    EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
    EXPECT_TRUE(onlyCellPainted(n, 1, 0)) << n;
    // Escape ends the first call below, while cell n is still dark from the run above. The n downs
    // of the second call pass through cell n, which gives it the background again, and wrap to
    // runner 1.
    frontend.key(keys::kEscape).type(std::string(static_cast<std::size_t>(n), '2'));
    runCorrectionEditor(console, state);
    EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
    EXPECT_TRUE(onlyCellPainted(1, 1, 0)) << n;
  }
}

TEST_F(CorrectionEditorTest, FractionalRunnerCountWrapsOnTheWholeHorseRows) {
  // 5.5 runners: horses 1 to 5; the sixth, partial row is no cell.
  struct Case {
    const char* keys;
    int row;
  } cases[] = {{"8", 5}, {"22222", 1}, {"2222", 5}, {"222222", 2}, {"88888", 1}, {"888888", 5}};
  // With five rows "222222" passes row 5, wraps to 1 and ends on 2; the added "6" must then darken
  // column 2 of that row.
  for (const Case& c : cases) {
    startRace(5.5f);
    frontend.type(c.keys).type("6");
    EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
    // The fill stayed inside one cell: nothing escaped into the background.
    EXPECT_TRUE(onlyCellPainted(c.row, 2, 0)) << c.keys;
  }
  EXPECT_EQ(row(10), pad(kHelp));
}

TEST_F(CorrectionEditorTest, OtherKeysChangeNothing) {
  startRace(7);
  // Column 2 comes first, so that a cursor put back to the start would show; none of the later
  // keys is 2, 4, 6 or 8.
  frontend.type("6").type("5a 91037x").key(keys::kOther).key(keys::kBackspace).type("あ");
  EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
  EXPECT_TRUE(onlyCellPainted(1, 2, 0));
  EXPECT_EQ(row(11), pad(kTitle));
  EXPECT_EQ(row(12), pad(kHelp));
  for (int r = 1; r <= 25; ++r)
    if (r != 11 && r != 12) {
      EXPECT_EQ(row(r), pad("")) << r;
    }
  EXPECT_EQ(frontend.beeps(), 0u);
}

TEST_F(CorrectionEditorTest, EscapeLeavesNoCellDark) {
  for (int background : {9, 5}) {
    startRace(18, RaceClass::upTo9Million, Going::heavy, true, background);
    // The keys leave four cells and end on runner 1, column 3; a pixel still changed would belong
    // to a cell not painted back.
    frontend.type("6628").key(keys::kEscape);
    runCorrectionEditor(console, state);
    EXPECT_EQ(changedPixels(), 0u) << background;
    EXPECT_EQ(frontend.keysLeft(), 0u);
    // Another call starts again on runner 1, column 1.
    EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
    EXPECT_TRUE(onlyCellPainted(1, 1, 0));
  }
}

TEST_F(CorrectionEditorTest, WaitsWithTheCursorHiddenItsDarkCellIsTheCursor) {
  startRace(5);
  std::vector<bool> shownAtWaits;
  frontend.onFrame([&](const TextScreen& s, const GraphicPlane&, FrameCause cause) {
    if (cause != FrameCause::Show) shownAtWaits.push_back(s.cursorShown());
  });
  frontend.type("6").key(keys::kEscape);
  runCorrectionEditor(console, state);
  ASSERT_FALSE(shownAtWaits.empty());
  EXPECT_EQ(shownAtWaits, std::vector<bool>(shownAtWaits.size(), false));
  EXPECT_TRUE(screen().cursorShown());
  // A correction asks its line with the cursor shown; a wait that ends the
  // run leaves the cursor as it was shown.
  shownAtWaits.clear();
  // RET opens the weight question of runner 1: the editor's wait records false, the question's
  // true, and the script ends there with the cursor shown.
  frontend.key(keys::kReturn);
  EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
  EXPECT_EQ(shownAtWaits, (std::vector<bool>{false, true}));
  EXPECT_TRUE(screen().cursorShown());
  // Without the recorder, the next run ends in the editor's own wait, before the cursor is shown
  // again.
  frontend.onFrame(nullptr);
  EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
  EXPECT_FALSE(screen().cursorShown());
}

TEST_F(CorrectionEditorTest, ReturnOnAnEmptyColumnKeepsTheCellAndTheHelp) {
  // Columns 9 and 10 of a maiden or steeplechase race show no field.
  for (RaceClass raceClass : {RaceClass::newcomersAndMaidens, RaceClass::steeplechase}) {
    startRace(5, raceClass);
    console.placeCursor(10, 1);
    console.printText(std::string(79, 'x'));
    // Left from column 1 wraps to 10, then goes to 9. A question at the first RET would take the
    // second "4", and column 9 would not be reached.
    frontend.type("4").key(keys::kReturn).type("4").key(keys::kReturn);
    EXPECT_THROW(runCorrectionEditor(console, state), ScriptEnded);
    EXPECT_EQ(row(10), pad(kHelp));
    EXPECT_TRUE(onlyCellPainted(1, 9, 0)) << static_cast<int>(raceClass);
    EXPECT_EQ(frontend.beeps(), 0u);
  }
}

// What each key wait asks for: the editor's dark cell, which Escape leaves,
// named and placed as on the screen; the re-entry's cell, which it does
// not; nothing once the editor is left.
TEST_F(CorrectionEditorTest, EachWaitAsksForTheCellItIsOn) {
  startRace(5);
  struct Asked {
    int questionRow, cellRow, first, last;
    std::string name;
    bool escapeLeaves;
    bool operator==(const Asked&) const = default;
  };
  std::vector<Asked> asked;
  frontend.onFrame([&asked](const TextScreen& s, const GraphicPlane&, FrameCause cause) {
    if (cause != FrameCause::KeyWait) return;
    const Asking& a = s.asking();
    asked.push_back({a.questionRow, a.cellRow, a.cellFirstColumn, a.cellLastColumn,
                     sjis::toUtf8(a.cellName), a.escapeLeaves});
  });
  frontend.type("62").key(keys::kReturn).type("a").key(keys::kEscape);
  runCorrectionEditor(console, state);
  // Five waits: the weight of runner 1, right to the course column, down to runner 2, the question
  // itself, and the editor again after the answer. Runner n is on row n + 3, and each cell is six
  // columns wide.
  const std::vector<Asked> expected = {
      {10, 4, 13, 18, "1番 斤量", true}, {10, 4, 19, 24, "1番 ｺｰｽ", true},
      {10, 5, 19, 24, "2番 ｺｰｽ", true},  {10, 5, 19, 24, "2番 ｺｰｽ", false},
      {10, 5, 19, 24, "2番 ｺｰｽ", true},
  };
  EXPECT_EQ(asked, expected);
  EXPECT_EQ(screen().asking(), Asking{});
}
