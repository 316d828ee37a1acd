// What the program asks for while a cell of the entry table waits for its
// key (machine/asking.h): the question on the prompt row, the cell's six
// text columns, and its name, the horse number and the column's heading.
#pragma once

#include "machine/asking.h"
#include "race/race_model.h"

// The cell of runner `runner` (made whole) in data column `dataColumn` (1 to
// 10); Escape leaves when `escapeLeaves` (the correction editor).
Asking askedCell(const RaceConditions& race, float runner, int dataColumn,
                 bool escapeLeaves = false);
