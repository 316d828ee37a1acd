// Every fact of the runner fields in one table: the heading of its column,
// the prompts of the data entry and of the re-entry, the marker of a waiting
// cell, where the cell lies, the keys it takes and how a key is stored and
// shown, the table column it fills, the data column it has in each column
// set, and when the race asks it. Adding a column is one row here, beside
// its `Field` and its `RunnerTable` column.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "race/grades.h"
#include "race/race_model.h"

enum class Field {
  weight,
  pedigree,
  jumping,
  courseAptitude,
  distanceAptitude,
  runningStyle,
  placeRate,
  jockey,
  training,
  paperMark,
  ownMark,
  heavyAptitude,
};

inline constexpr std::size_t kFieldCount = 12;

// When the race asks a field.
enum class AskedWhen { always, withPaperMarks, withOwnMarks, offGoodGoing };

struct FieldFacts {
  Field field;
  // The column's heading in the header text (Shift-JIS).
  std::string heading;
  // The data entry's prompt on the prompt row (Shift-JIS).
  std::string prompt;
  // The re-entry's prompt after the runner number; the training field words
  // it differently outside the regular table (empty: the same).
  std::string reentryPrompt;
  std::string reentryPromptOutsideRegular;
  // Shown in the cell while it waits for its key.
  std::string_view marker;
  // The cell's first text column: fixed, or the input column minus an offset.
  int fixedColumn = 0;
  int offsetFromInput = 0;
  // The keys taken and the scale that turns them into the stored value; the
  // weight has neither (two digit keys, 48 to 65).
  std::string_view acceptText;
  const GradeScale* scale = nullptr;
  // How a stored key is shown: through label texts, or (none) the key itself
  // in upper case.
  const LabelText& (*labels)() = nullptr;
  std::vector<float> RunnerTable::*column = nullptr;
  // The data column (1 to 10) in the maiden, regular and steeplechase
  // tables; 0 where the table has no such column.
  std::array<int, 3> dataColumn{};
  AskedWhen asked = AskedWhen::always;
};

// The fields in the order of Field.
const std::array<FieldFacts, kFieldCount>& runnerFields();
const FieldFacts& factsOf(Field field);

// Whether the race asks the field: the marks only when they are used, the
// heavy-going aptitude only off good going.
bool isAsked(Field field, const RaceConditions& race);
