// Which runner field each data column of the entry table holds, by race
// type, and the header text above them: both read from the field table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "race/race_codes.h"
#include "race/runner_fields.h"

// The position of a column set in FieldFacts::dataColumn.
constexpr std::size_t columnSetIndex(ColumnSet set) { return static_cast<std::size_t>(set); }

// The field of data column 1 to 10, nothing for an empty column.
std::optional<Field> fieldInColumn(ColumnSet set, int dataColumn);

// The header text of the table at row 3, column 13: each data column's
// heading centred in its six columns, then the Comp heading. Without the
// heavy-going column its heading is blank.
std::string headerText(ColumnSet set, bool withHeavyGoing);
