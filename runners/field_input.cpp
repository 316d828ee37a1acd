#include "runners/field_input.h"

#include "console/dialogue.h"
#include "console/values.h"
#include "machine/sjis.h"
#include "race/grades.h"

namespace {

// How one grade field is asked, shown and stored.
struct GradeField {
  const std::string& prompt;
  std::string_view marker;
  // The cell's first text column: fixed, or inputColumn minus an offset.
  int fixedColumn;
  int offsetFromInput;
  std::string_view acceptText;
  const GradeScale& scale;
  // Nothing: the cell shows the key in upper case.
  const LabelText* labels;
  std::vector<float> RunnerTable::*column;
};

const GradeField& gradeField(Field field) {
  static const GradeField pedigree{SJ("馬の血統を(A)(B)(C)で入力して下さい"),
                                   "*",
                                   22,
                                   0,
                                   "ABCabc",
                                   threeGrade,
                                   nullptr,
                                   &RunnerTable::pedigree};
  static const GradeField jumping{SJ("飛越の巧さを(A)(B)(C)で入力して下さい"),
                                  "*",
                                  22,
                                  0,
                                  "ABCabc",
                                  threeGrade,
                                  nullptr,
                                  &RunnerTable::jumping};
  static const GradeField courseAptitude{
      SJ("馬場(競馬場：芝／ダート)適正を(A)(B)(C)(D)(E)で入力して下さい"),
      "*",
      22,
      0,
      "ABCDEabcde",
      fiveGrade,
      nullptr,
      &RunnerTable::courseAptitude};
  static const GradeField distanceAptitude{SJ("距離の適正を(A)(B)(C)(D)(E)で入力して下さい"),
                                           "*",
                                           0,
                                           0,
                                           "ABCDEabcde",
                                           fiveGrade,
                                           nullptr,
                                           &RunnerTable::distanceAptitude};
  static const GradeField runningStyle{SJ("脚質は、逃げ(A),先行(B),差し(C),追込(D),自在(E)"),
                                       "****",
                                       0,
                                       2,
                                       labelOrder,
                                       fiveGrade,
                                       &styleLabels(),
                                       &RunnerTable::runningStyle};
  static const GradeField placeRate{SJ("馬の連対率、5割上(A),4割上(B),3割上(C),2割上(D),2割未(E)"),
                                    "*****",
                                    0,
                                    3,
                                    labelOrder,
                                    fiveGrade,
                                    &rateLabels(),
                                    &RunnerTable::placeRate};
  static const GradeField jockey{SJ("騎手の巧さを(A)(B)(C)(D)(E)で入力して下さい"),
                                 "*",
                                 0,
                                 0,
                                 "ABCDEabcde",
                                 fiveGrade,
                                 nullptr,
                                 &RunnerTable::jockey};
  static const GradeField training{SJ("調教の良化、↑(A),／(B),→(C),＼(D),↓(E)"),
                                   "**",
                                   0,
                                   1,
                                   "ABCDEabcde",
                                   fiveGrade,
                                   &trendLabels(),
                                   &RunnerTable::training};
  static const GradeField paperMark{SJ("新聞予想、◎(A),○(B),▲(C),△(D),無(E)"),
                                    "**",
                                    0,
                                    1,
                                    "ABCDEabcde",
                                    fiveGrade,
                                    &markLabels(),
                                    &RunnerTable::paperMark};
  static const GradeField ownMark{SJ("貴方の予想、◎(A),○(B),▲(C),△(D),無(E)"),
                                  "**",
                                  0,
                                  1,
                                  "ABCDEabcde",
                                  fiveGrade,
                                  &markLabels(),
                                  &RunnerTable::ownMark};
  static const GradeField heavyAptitude{SJ("重馬場の適正を(A)(B)(C)で入力して下さい"),
                                        "*",
                                        0,
                                        0,
                                        "ABCabc",
                                        threeGrade,
                                        nullptr,
                                        &RunnerTable::heavyAptitude};
  switch (field) {
    case Field::pedigree:
      return pedigree;
    case Field::jumping:
      return jumping;
    case Field::courseAptitude:
      return courseAptitude;
    case Field::distanceAptitude:
      return distanceAptitude;
    case Field::runningStyle:
      return runningStyle;
    case Field::placeRate:
      return placeRate;
    case Field::jockey:
      return jockey;
    case Field::training:
      return training;
    case Field::paperMark:
      return paperMark;
    case Field::ownMark:
      return ownMark;
    case Field::weight:  // asked by its own cycle
    case Field::heavyAptitude:
      break;
  }
  return heavyAptitude;
}

const std::string& weightPrompt() { return SJ("斤量を入力して下さい(端数は切り上げ)"); }

int cellRow(const Program& p) {
  return roundToWhole(static_cast<double>(p.input.currentRunner) + 3);
}

// The table entry of the current runner; at() so that a runner outside the
// table fails loudly instead of writing past it.
float& currentEntry(Program& p, std::vector<float> RunnerTable::*column) {
  return (p.table.*column).at(static_cast<std::size_t>(roundToWhole(p.input.currentRunner)));
}

// In data-entry mode moves on to the next runner; false when the field is done.
bool advanceRunner(Program& p) {
  if (p.input.singleCell == 1.0f) return false;
  p.input.currentRunner += 1.0f;
  return p.input.currentRunner <= p.race.runnerCount;
}

// Two digit keys without Return; any refusal, of either key or of the
// total, starts the runner's weight again from its first digit.
void readWeightCells(Program& p) {
  Console& c = p.console;
  constexpr int kColumn = 15;
  do {
    float& weight = currentEntry(p, &RunnerTable::weight);
    const int row = cellRow(p);
    for (;;) {
      weight = 0;
      c.placeCursor(row, kColumn);
      c.printLine("**");
      c.placeCursor(row, kColumn);
      const Key tens = c.readKey();
      const float tensValue = numericValue(tens);
      if (tensValue < 4 || tensValue > 6) {
        c.beep();
        continue;
      }
      c.placeCursor(row, kColumn);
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
    c.placeCursor(row, kColumn);
    c.printFieldLine("##", {weight});
  } while (advanceRunner(p));
}

void readGradeCells(Program& p, const GradeField& f) {
  Console& c = p.console;
  do {
    const int row = cellRow(p);
    const int column =
        f.fixedColumn != 0 ? f.fixedColumn : roundToWhole(p.input.inputColumn) - f.offsetFromInput;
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
      c.printFieldLine(f.labels->printTemplate, {labelFor(*f.labels, key)});
    else
      c.printLine(upperCase(key));
    currentEntry(p, f.column) = gradeValue(f.scale, key);
  } while (advanceRunner(p));
}

// An unused mark column shows "--" from the current runner's row down.
void showUnusedMarks(Program& p) {
  Console& c = p.console;
  const int column = roundToWhole(p.input.inputColumn) - 1;
  for (float runner = p.input.currentRunner; runner <= p.race.runnerCount; runner += 1.0f) {
    c.placeCursor(roundToWhole(static_cast<double>(runner) + 3), column);
    c.printLine("--");
  }
}

}  // namespace

void enterField(Program& p, Field field) {
  Console& c = p.console;
  const int prompt = promptRow(p.race);
  // The weight comes first and finds the prompt row empty.
  if (field != Field::weight) blankPromptRow(c, prompt);
  if ((field == Field::paperMark && p.race.usePaperMarks != 1.0f) ||
      (field == Field::ownMark && p.race.useOwnMarks != 1.0f)) {
    showUnusedMarks(p);
    return;
  }
  if (field == Field::heavyAptitude && p.race.going == 1) return;
  c.placeCursor(prompt, 10);
  c.printLine(field == Field::weight ? weightPrompt() : gradeField(field).prompt);
  readCells(p, field);
}

void readCells(Program& p, Field field) {
  if (field == Field::weight)
    readWeightCells(p);
  else
    readGradeCells(p, gradeField(field));
}
