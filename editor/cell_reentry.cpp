/*
 * A table column is turned into the field it shows for the race's class, and reenterCell stores
 * the cursor's runner and that field's input column in the shared state before readCells asks it.
 */
#include "editor/cell_reentry.h"

#include "console/dialogue.h"
#include "console/values.h"
#include "machine/sjis.h"
#include "race/column_set.h"
#include "race/table_layout.h"

std::optional<CellField> cellField(const RaceConditions& race, int column) {
  const ColumnSet set = columnSetOf(race.raceClass);
  const std::optional<Field> field = fieldInColumn(set, column);
  if (!field || !isAsked(*field, race)) return std::nullopt;
  // Data columns 1 and 2 hold fields that sit at their own columns.
  std::optional<int> inputColumn;
  if (column >= 3) inputColumn = anchorColumn(column);
  const FieldFacts& facts = factsOf(*field);
  // An empty outside-regular prompt means that the regular one serves the other classes too.
  const bool outsideRegular =
      set != ColumnSet::RegularColumns && !facts.reentryPromptOutsideRegular.empty();
  return CellField{*field, inputColumn,
                   outsideRegular ? &facts.reentryPromptOutsideRegular : &facts.reentryPrompt};
}

void reenterCell(Console& c, RaceState& s, const EditorCursor& cursor) {
  const int prompt = promptRow(s.race);
  blankPromptRow(c, prompt);
  if (std::optional<CellField> cell = cellField(s.race, roundToWhole(cursor.column))) {
    c.placeCursor(prompt, 5);
    c.printNumber(cursor.row);
    c.printLine(*cell->prompt);
    s.input.currentRunner = cursor.row;
    // Data columns 1 and 2 give no anchor, so the earlier inputColumn then stays in the state.
    if (cell->inputColumn) s.input.inputColumn = *cell->inputColumn;
    readCells(c, s, cell->field);
  }
  blankPromptRow(c, prompt);
}
