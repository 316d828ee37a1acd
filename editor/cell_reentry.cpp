#include "editor/cell_reentry.h"

#include "console/dialogue.h"
#include "console/values.h"
#include "machine/sjis.h"
#include "runners/column_set.h"

namespace {

// The re-entry prompt of a field, printed after the runner number. The
// maiden and steeplechase tables word the training prompt with "は", the
// regular table with "、".
const std::string& promptOf(Field field, ColumnSet set) {
  switch (field) {
    case Field::weight:
      return SJ("番の斤量を入力して下さい(端数は切り上げ)");
    case Field::pedigree:
      return SJ("番の血統を(A)(B)(C)で入力して下さい");
    case Field::courseAptitude:
      return SJ("番の馬場(競馬場：芝／ダート)適正を(A)(B)(C)(D)(E)で入力して下さい");
    case Field::jumping:
      return SJ("番の飛越の巧さを(A)(B)(C)で入力して下さい");
    case Field::distanceAptitude:
      return SJ("番の距離適正を(A)(B)(C)(D)(E)で入力して下さい");
    case Field::placeRate:
      return SJ("番の連対率、5割上(A),4割上(B),3割上(C),2割上(D),2割未(E)");
    case Field::jockey:
      return SJ("番の騎手の巧さを(A)(B)(C)(D)(E)で入力して下さい");
    case Field::runningStyle:
      return SJ("番の脚質は、逃げ(A),先行(B),差し(C),追込(D),自在(E)");
    case Field::training:
      return set == ColumnSet::RegularColumns ? SJ("番の調教、↑(A),／(B),→(C),＼(D),↓(E)")
                                              : SJ("番の調教は↑(A),／(B),→(C),＼(D),↓(E)");
    case Field::paperMark:
      return SJ("番の新聞予想、◎(A),○(B),▲(C),△(D),無(E)");
    case Field::ownMark:
      return SJ("番の貴方の予想、◎(A),○(B),▲(C),△(D),無(E)");
    case Field::heavyAptitude:
      break;
  }
  return SJ("番の重馬場の適正を(A)(B)(C)で入力して下さい");
}

// Whether the race asks the field at all: the marks only when they are used,
// the heavy-going aptitude only off good going.
bool isAsked(Field field, const RaceConditions& race) {
  switch (field) {
    case Field::paperMark:
      return race.usePaperMarks == 1.0f;
    case Field::ownMark:
      return race.useOwnMarks == 1.0f;
    case Field::heavyAptitude:
      return race.going != 1;
    default:
      return true;
  }
}

}  // namespace

std::optional<CellField> cellField(const RaceConditions& race, int column) {
  const ColumnSet set = columnSetOf(race.raceClass);
  const std::optional<Field> field = fieldInColumn(set, column);
  if (!field || !isAsked(*field, race)) return std::nullopt;
  // Data columns 1 and 2 hold fields that sit at their own columns.
  std::optional<int> inputColumn;
  if (column >= 3) inputColumn = anchorColumn(column);
  return CellField{*field, inputColumn, &promptOf(*field, set)};
}

void reenterCell(Program& p, const EditorCursor& cursor) {
  Console& c = p.console;
  const int prompt = promptRow(p.race);
  blankPromptRow(c, prompt);
  if (std::optional<CellField> cell = cellField(p.race, roundToWhole(cursor.column))) {
    c.placeCursor(prompt, 5);
    c.printNumber(cursor.row);
    c.printLine(*cell->prompt);
    p.input.currentRunner = cursor.row;
    if (cell->inputColumn) p.input.inputColumn = static_cast<float>(*cell->inputColumn);
    readCells(p, cell->field);
  }
  blankPromptRow(c, prompt);
}
