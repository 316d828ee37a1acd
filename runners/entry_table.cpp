/*
 * Lays out the empty table, first the grid and then the text, with each position taken from the
 * layout helpers.
 */
#include "runners/entry_table.h"

#include "machine/sjis.h"
#include "race/column_set.h"
#include "race/table_layout.h"

void drawEntryTable(Console& c, const RaceConditions& race) {
  drawTableGrid(c, race.runnerCount);
  c.placeCursor(kTableHeaderRow, kHorseHeadingColumn);
  c.printLine(SJ("馬番"));
  // A count of 5.5 numbers horses 1 to 5.
  for (int i = 1; i <= lastHorseNumber(race.runnerCount); ++i) {
    c.placeCursor(runnerRow(i), kHorseNumberColumn);
    c.printFieldLine("##", {static_cast<float>(i)});
  }
  c.placeCursor(kTableHeaderRow, kHeaderTextColumn);
  c.printLine(headerText(columnSetOf(race.raceClass), isHeavy(race.going)));
}
