#include "runners/entry_table.h"

#include "console/values.h"
#include "machine/sjis.h"
#include "race/column_set.h"

int tableBottom(const RaceConditions& race) {
  return roundToWhole(16.0 * static_cast<double>(race.runnerCount) + 48);
}

void drawEntryTable(Console& c, const RaceConditions& race) {
  const double bottomValue = 16.0 * static_cast<double>(race.runnerCount) + 48;
  const int bottom = tableBottom(race);
  c.drawBox(kTableLeft, kTableTop, kTableRight, bottom, kGridColour);
  // A header row and one row per runner, each boxed; with a fractional count
  // the last line stops above the bottom of the outline.
  for (int y = kTableTop; static_cast<double>(y) <= bottomValue; y += 16)
    c.drawLine(kTableLeft, y, kTableRight, y, kGridColour);
  for (int x = 96; x <= kTableRight; x += 48) c.drawLine(x, kTableTop, x, bottom, kGridColour);

  c.placeCursor(3, 9);
  c.printLine(SJ("馬番"));
  for (int i = 1; i <= lastHorseNumber(race.runnerCount); ++i) {
    c.placeCursor(i + 3, 10);
    c.printFieldLine("##", {static_cast<float>(i)});
  }
  c.placeCursor(3, 13);
  c.printLine(headerText(columnSetOf(race.raceClass), race.going != 1));
}
