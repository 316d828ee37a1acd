// Re-entering the value of the cell under the correction editor's cursor.
#pragma once

#include <optional>
#include <string>

#include "editor/editor_cursor.h"
#include "race/run.h"
#include "runners/field_input.h"

// The field a data column shows in the race, with the anchor column its
// input is placed by (none for the fields that sit at their own columns) and
// the prompt that follows the runner number.
struct CellField {
  Field field;
  std::optional<int> inputColumn;
  const std::string* prompt;
};

// The field of data column 1 to 10 for the race's class, or nothing where the
// column shows no field: an empty column, marks that are not used, the heavy
// going column on good going.
std::optional<CellField> cellField(const RaceConditions& race, int column);

// Asks the field of the cell under the cursor anew for that one runner, with
// the runner's number before the prompt; the prompt row is blanked before and
// after. A cell without a field only blanks the prompt row.
void reenterCell(Console& c, RaceState& s, const EditorCursor& cursor);
