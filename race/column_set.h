// Which runner field each data column of the entry table holds, by race type.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "race/runner_fields.h"

enum class ColumnSet { MaidenColumns, RegularColumns, SteeplechaseColumns };

// The position of a column set in FieldFacts::dataColumn.
constexpr std::size_t columnSetIndex(ColumnSet set) { return static_cast<std::size_t>(set); }

// raceClass 1 is a maiden race, 5 a steeplechase; every other class is regular.
ColumnSet columnSetOf(std::int16_t raceClass);

inline constexpr int kDataColumns = 10;

// The field of data column 1 to 10, nothing for an empty column.
std::optional<Field> fieldInColumn(ColumnSet set, int dataColumn);

// The anchor text column of data column c (its fourth text column), by which
// the fields from data column 3 on place their cells.
constexpr int anchorColumn(int dataColumn) { return 6 * dataColumn + 10; }

// The header text of the table at row 3, column 13, with or without the
// heavy-going column.
const std::string& headerText(ColumnSet set, bool withHeavyGoing);
