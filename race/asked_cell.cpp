#include "race/asked_cell.h"

#include <optional>
#include <string>

#include "machine/sjis.h"
#include "race/column_set.h"
#include "race/table_layout.h"

Asking askedCell(const RaceConditions& race, float runner, int dataColumn, bool escapeLeaves) {
  const int horse = roundToWhole(runner);
  std::string name = std::to_string(horse) + SJ("番");
  // The heading as the header shows it: none for heavy going's column on
  // good going.
  const std::optional<Field> field = fieldInColumn(columnSetOf(race.raceClass), dataColumn);
  if (field && (isHeavy(race.going) || factsOf(*field).asked != AskedWhen::offGoodGoing))
    name += " " + factsOf(*field).heading;
  // A data column's six text columns end at its anchor column + 2.
  const int last = anchorColumn(dataColumn) + 2;
  return Asking{promptRow(race), runnerRow(horse), last - kDataCellWidth + 1, last, name,
                escapeLeaves};
}
