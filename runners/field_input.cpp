#include "runners/field_input.h"

#include "console/dialogue.h"
#include "console/values.h"
#include "machine/sjis.h"
#include "race/grades.h"
#include "race/runner_fields.h"
#include "race/table_layout.h"

namespace {

int cellRow(const Program& p) { return runnerRow(p.input.currentRunner); }

// The table entry of the current runner; at() so that a runner outside the
// table fails loudly instead of writing past it.
float& currentEntry(Program& p, std::vector<float> RunnerTable::*column) {
  return (p.table.*column).at(static_cast<std::size_t>(roundToWhole(p.input.currentRunner)));
}

// In data-entry mode moves on to the next runner; false when the field is done.
bool advanceRunner(Program& p) {
  if (p.input.singleCell) return false;
  p.input.currentRunner += 1.0f;
  return p.input.currentRunner <= p.race.runnerCount;
}

// Two digit keys without Return; any refusal, of either key or of the
// total, starts the runner's weight again from its first digit.
void readWeightCells(Program& p, const FieldFacts& f) {
  Console& c = p.console;
  const int column = f.fixedColumn;
  do {
    float& weight = currentEntry(p, &RunnerTable::weight);
    const int row = cellRow(p);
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
  } while (advanceRunner(p));
}

void readGradeCells(Program& p, const FieldFacts& f) {
  Console& c = p.console;
  do {
    const int row = cellRow(p);
    const int column = f.fixedColumn != 0 ? f.fixedColumn : p.input.inputColumn - f.offsetFromInput;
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
    currentEntry(p, f.column) = gradeValue(*f.scale, key);
  } while (advanceRunner(p));
}

// An unused mark column shows "--" from the current runner's row down.
void showUnusedMarks(Program& p) {
  Console& c = p.console;
  const int column = p.input.inputColumn - 1;
  for (float runner = p.input.currentRunner; runner <= p.race.runnerCount; runner += 1.0f) {
    c.placeCursor(runnerRow(runner), column);
    c.printLine("--");
  }
}

}  // namespace

void enterField(Program& p, Field field) {
  Console& c = p.console;
  const int prompt = promptRow(p.race);
  // The weight comes first and finds the prompt row empty.
  if (field != Field::weight) blankPromptRow(c, prompt);
  if (!isAsked(field, p.race)) {
    if (field == Field::paperMark || field == Field::ownMark) showUnusedMarks(p);
    return;
  }
  c.placeCursor(prompt, 10);
  c.printLine(factsOf(field).prompt);
  readCells(p, field);
}

void readCells(Program& p, Field field) {
  if (field == Field::weight)
    readWeightCells(p, factsOf(field));
  else
    readGradeCells(p, factsOf(field));
}
