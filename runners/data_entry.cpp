#include "runners/data_entry.h"

#include "console/dialogue.h"
#include "machine/palette.h"
#include "machine/sjis.h"
#include "race/column_set.h"
#include "race/table_layout.h"
#include "runners/entry_table.h"
#include "runners/field_input.h"

void enterRunnerData(Console& c, RaceState& s) {
  drawEntryTable(c, s.race);
  c.placeCursor(bannerRow(s.race), 5);
  c.setColour(colours::kBanner);
  c.printLine(SJ("データを入力します。[CTRL+C]で中断します。"));
  c.setColour(colours::kText);

  // The whole column of one field, runner 1 down to the last, then the next
  // field; the weight leaves its prompt behind, the others blank it first.
  s.input.singleCell = false;
  s.input.currentRunner = 1;
  enterField(c, s, Field::weight);
  blankPromptRow(c, promptRow(s.race));
  const ColumnSet set = columnSetOf(s.race.raceClass);
  for (int column = 2; column <= kDataColumns; ++column) {
    const std::optional<Field> field = fieldInColumn(set, column);
    if (!field) continue;
    s.input.currentRunner = 1;
    // Data column 2 sits at its own fixed column.
    if (column >= 3) s.input.inputColumn = anchorColumn(column);
    enterField(c, s, *field);
  }
}
