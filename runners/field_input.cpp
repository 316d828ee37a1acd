#include "runners/field_input.h"

#include "console/dialogue.h"
#include "console/values.h"
#include "machine/sjis.h"
#include "race/asked_cell.h"
#include "race/column_set.h"
#include "race/grades.h"
#include "race/runner_fields.h"
#include "race/table_layout.h"

namespace {

int cellRow(const RaceState& s) { return runnerRow(s.input.currentRunner); }

// The table entry of the current runner; at() so that a runner outside the
// table fails loudly instead of writing past it.
float& currentEntry(RaceState& s, std::vector<float> RunnerTable::*column) {
  return (s.table.*column).at(static_cast<std::size_t>(roundToWhole(s.input.currentRunner)));
}

// The current runner's cell of the field is what its key waits ask for.
void askCurrentCell(Console& c, const RaceState& s, const FieldFacts& f) {
  const int dataColumn = f.dataColumn[columnSetIndex(columnSetOf(s.race.raceClass))];
  c.setAsking(askedCell(s.race, s.input.currentRunner, dataColumn));
}

// In data-entry mode moves on to the next runner; false when the field is done.
bool advanceRunner(RaceState& s) {
  if (s.input.singleCell) return false;
  s.input.currentRunner += 1.0f;
  return s.input.currentRunner <= s.race.runnerCount;
}

// Two digit keys without Return; any refusal, of either key or of the
// total, starts the runner's weight again from its first digit.
void readWeightCells(Console& c, RaceState& s, const FieldFacts& f) {
  const int column = f.fixedColumn;
  do {
    float& weight = currentEntry(s, &RunnerTable::weight);
    const int row = cellRow(s);
    askCurrentCell(c, s, f);
    for (;;) {
      weight = 0;
      c.placeCursor(row, column);
      c.printLine(f.marker);
      c.placeCursor(row, column);
      const Key tens = c.readKey();
      const float tensValue = numericValue(tens);
      if (tensValue < 4 || tensValue > 6) {
        c.beep();
        continue;
      }
      c.placeCursor(row, column);
      c.printText(tens);
      c.printLine("*");
      weight = 10 * tensValue;
      const Key units = c.readKey();
      if (!accepts("0123456789", units)) {
        c.beep();
        continue;
      }
      weight += numericValue(units);
      if (weight < 48 || weight > 65) {
        c.beep();
        continue;
      }
      break;
    }
    c.placeCursor(row, column);
    c.printFieldLine("##", {weight});
  } while (advanceRunner(s));
}

void readGradeCells(Console& c, RaceState& s, const FieldFacts& f) {
  do {
    const int row = cellRow(s);
    const int column = f.fixedColumn != 0 ? f.fixedColumn : s.input.inputColumn - f.offsetFromInput;
    askCurrentCell(c, s, f);
    Key key;
    for (;;) {
      c.placeCursor(row, column);
      c.printLine(f.marker);
      c.placeCursor(row, column);
      key = c.readKey();
      if (accepts(f.acceptText, key)) break;
      c.beep();
    }
    c.placeCursor(row, column);
    if (f.labels != nullptr)
      c.printFieldLine(f.labels().printTemplate, {labelFor(f.labels(), key)});
    else
      c.printLine(upperCase(key));
    currentEntry(s, f.column) = gradeValue(*f.scale, key);
  } while (advanceRunner(s));
}

// An unused mark column shows "--" from the current runner's row down.
void showUnusedMarks(Console& c, RaceState& s) {
  const int column = s.input.inputColumn - 1;
  for (float runner = s.input.currentRunner; runner <= s.race.runnerCount; runner += 1.0f) {
    c.placeCursor(runnerRow(runner), column);
    c.printLine("--");
  }
}

}  // namespace

void enterField(Console& c, RaceState& s, Field field) {
  const int prompt = promptRow(s.race);
  // The weight comes first and finds the prompt row empty.
  if (field != Field::weight) blankPromptRow(c, prompt);
  if (!isAsked(field, s.race)) {
    if (field == Field::paperMark || field == Field::ownMark) showUnusedMarks(c, s);
    return;
  }
  c.placeCursor(prompt, kQuestionColumn);
  c.printLine(factsOf(field).prompt);
  readCells(c, s, field);
}

void readCells(Console& c, RaceState& s, Field field) {
  if (field == Field::weight)
    readWeightCells(c, s, factsOf(field));
  else
    readGradeCells(c, s, factsOf(field));
  c.setAsking({});
}
