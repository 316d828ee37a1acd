#include "runners/data_entry.h"

#include "console/dialogue.h"
#include "machine/sjis.h"
#include "race/column_set.h"
#include "race/table_layout.h"
#include "runners/entry_table.h"
#include "runners/field_input.h"

void enterRunnerData(Program& p) {
  Console& c = p.console;
  drawEntryTable(c, p.race);
  c.placeCursor(bannerRow(p.race), 5);
  c.setColour(3);
  c.printLine(SJ("データを入力します。[CTRL+C]で中断します。"));
  c.setColour(7);

  // The whole column of one field, runner 1 down to the last, then the next
  // field; the weight leaves its prompt behind, the others blank it first.
  p.input.singleCell = false;
  p.input.currentRunner = 1;
  enterField(p, Field::weight);
  blankPromptRow(c, promptRow(p.race));
  const ColumnSet set = columnSetOf(p.race.raceClass);
  for (int column = 2; column <= kDataColumns; ++column) {
    const std::optional<Field> field = fieldInColumn(set, column);
    if (!field) continue;
    p.input.currentRunner = 1;
    // Data column 2 sits at its own fixed column.
    if (column >= 3) p.input.inputColumn = anchorColumn(column);
    enterField(p, *field);
  }
}
