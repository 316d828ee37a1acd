/*
 * Builds the table header from the field facts: headerText walks the data columns, asks
 * fieldInColumn what each holds and appends the Comp heading.
 */
#include "race/column_set.h"

#include "race/table_layout.h"

std::optional<Field> fieldInColumn(ColumnSet set, int dataColumn) {
  for (const FieldFacts& f : runnerFields())
    if (dataColumn >= 1 && f.dataColumn[columnSetIndex(set)] == dataColumn) return f.field;
  return std::nullopt;
}

std::string headerText(ColumnSet set, bool withHeavyGoing) {
  std::string text;
  for (int column = 1; column <= kDataColumns; ++column) {
    const std::optional<Field> field = fieldInColumn(set, column);
    const bool shown =
        field && (withHeavyGoing || factsOf(*field).asked != AskedWhen::offGoodGoing);
    // A Shift-JIS heading is as many columns wide as it has bytes.
    const std::size_t width = shown ? factsOf(*field).heading.size() : 0;
    // An odd remainder leaves the extra blank on the right: width 3 gives 1 before and 2 after. A
    // heading wider than the cell would wrap the unsigned subtraction.
    const std::size_t before = (kDataCellWidth - width) / 2;
    text += std::string(before, ' ');
    if (shown) text += factsOf(*field).heading;
    text += std::string(kDataCellWidth - before - width, ' ');
  }
  return text += kCompHeading;
}
