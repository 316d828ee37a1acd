#include "editor/correction_editor.h"

#include "console/dialogue.h"
#include "console/values.h"
#include "editor/cell_reentry.h"
#include "editor/editor_cursor.h"
#include "machine/palette.h"
#include "machine/sjis.h"
#include "race/asked_cell.h"
#include "race/table_layout.h"

namespace {

void showTitle(Console& c, const RaceConditions& race) {
  const int banner = bannerRow(race);
  c.placeCursor(banner, 5);
  c.printLine(blanks(kBannerCellsFromColumn5));
  c.placeCursor(banner, 5);
  c.setColour(race.titleColour);
  c.printLine(SJ("データ修正 [ESC]で修正終了"));
  c.setColour(colours::kText);
  blankPromptRow(c, promptRow(race));
}

// The next key, polled for again and again until one is pending; the
// machine sleeps between two empty polls, so the wait costs no processor time.
// The dark cell is the cursor meanwhile: the screen's own is hidden, and
// shown again once a key has come (a way out leaves it hidden, as the
// display last showed it). The wait asks for the dark cell, which Escape
// leaves.
Key waitForKey(Console& c, const RaceConditions& race, const EditorCursor& cursor) {
  c.showCursor(false);
  c.setAsking(askedCell(race, cursor.row, roundToWhole(cursor.column), true));
  Key key;
  do key = c.pollKey();
  while (key.empty());
  c.setAsking({});
  c.showCursor(true);
  return key;
}

}  // namespace

void runCorrectionEditor(Console& c, RaceState& s) {
  showTitle(c, s.race);
  const int lastRow = lastHorseNumber(s.race.runnerCount);
  const int background = s.race.backgroundColour;
  EditorCursor cursor;
  for (;;) {
    c.placeCursor(promptRow(s.race), 5);
    c.printLine(SJ("[2][4][6][8]で移動。修正箇所(暗転)で[RET]で訂正"));
    paintCell(c, cursor, colours::kDarkCell);
    const Key key = waitForKey(c, s.race, cursor);
    if (key == keys::kReturn) {
      reenterCell(c, s, cursor);
      continue;
    }
    if (key == keys::kEscape) {
      paintCell(c, cursor, background);
      return;
    }
    CursorMove move;
    if (key == "8")
      move = CursorMove::Up;
    else if (key == "2")
      move = CursorMove::Down;
    else if (key == "4")
      move = CursorMove::Left;
    else if (key == "6")
      move = CursorMove::Right;
    else
      continue;
    // The cell being left takes the background again before the seed moves on.
    paintCell(c, cursor, background);
    moveCursor(cursor, move, lastRow);
  }
}
