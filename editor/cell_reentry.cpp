#include "editor/cell_reentry.h"

#include <array>

#include "console/dialogue.h"
#include "console/values.h"
#include "machine/sjis.h"

namespace {

// What must hold for a column's field to be asked at all.
enum class Needs { nothing, paperMarks, ownMarks, heavyGoing };

struct CellEntry {
  Field field;
  std::optional<int> inputColumn;
  const std::string* prompt;
  Needs needs = Needs::nothing;
};

// The fields of data columns 1 to 10 of one column set.
using ColumnFields = std::array<std::optional<CellEntry>, kEditorColumns>;

struct Prompts {
  const std::string& weight = SJ("番の斤量を入力して下さい(端数は切り上げ)");
  const std::string& pedigree = SJ("番の血統を(A)(B)(C)で入力して下さい");
  const std::string& course =
      SJ("番の馬場(競馬場：芝／ダート)適正を(A)(B)(C)(D)(E)で入力して下さい");
  const std::string& jumping = SJ("番の飛越の巧さを(A)(B)(C)で入力して下さい");
  const std::string& distance = SJ("番の距離適正を(A)(B)(C)(D)(E)で入力して下さい");
  const std::string& placeRate = SJ("番の連対率、5割上(A),4割上(B),3割上(C),2割上(D),2割未(E)");
  const std::string& jockey = SJ("番の騎手の巧さを(A)(B)(C)(D)(E)で入力して下さい");
  const std::string& style = SJ("番の脚質は、逃げ(A),先行(B),差し(C),追込(D),自在(E)");
  // The maiden and steeplechase tables word the training prompt with "は",
  // the regular table with "、".
  const std::string& trainingHa = SJ("番の調教は↑(A),／(B),→(C),＼(D),↓(E)");
  const std::string& trainingComma = SJ("番の調教、↑(A),／(B),→(C),＼(D),↓(E)");
  const std::string& paperMark = SJ("番の新聞予想、◎(A),○(B),▲(C),△(D),無(E)");
  const std::string& ownMark = SJ("番の貴方の予想、◎(A),○(B),▲(C),△(D),無(E)");
  const std::string& heavy = SJ("番の重馬場の適正を(A)(B)(C)で入力して下さい");
};

const Prompts& prompts() {
  static const Prompts texts;
  return texts;
}

const ColumnFields& maidenFields() {
  const Prompts& t = prompts();
  static const ColumnFields fields{{
      CellEntry{Field::weight, {}, &t.weight},
      CellEntry{Field::pedigree, {}, &t.pedigree},
      CellEntry{Field::distanceAptitude, 28, &t.distance},
      CellEntry{Field::jockey, 34, &t.jockey},
      CellEntry{Field::training, 40, &t.trainingHa},
      CellEntry{Field::paperMark, 46, &t.paperMark, Needs::paperMarks},
      CellEntry{Field::ownMark, 52, &t.ownMark, Needs::ownMarks},
      CellEntry{Field::heavyAptitude, 58, &t.heavy, Needs::heavyGoing},
      std::nullopt,
      std::nullopt,
  }};
  return fields;
}

const ColumnFields& regularFields() {
  const Prompts& t = prompts();
  static const ColumnFields fields{{
      CellEntry{Field::weight, {}, &t.weight},
      CellEntry{Field::courseAptitude, {}, &t.course},
      CellEntry{Field::distanceAptitude, 28, &t.distance},
      CellEntry{Field::runningStyle, 34, &t.style},
      CellEntry{Field::placeRate, 40, &t.placeRate},
      CellEntry{Field::jockey, 46, &t.jockey},
      CellEntry{Field::training, 52, &t.trainingComma},
      CellEntry{Field::paperMark, 58, &t.paperMark, Needs::paperMarks},
      CellEntry{Field::ownMark, 64, &t.ownMark, Needs::ownMarks},
      CellEntry{Field::heavyAptitude, 70, &t.heavy, Needs::heavyGoing},
  }};
  return fields;
}

const ColumnFields& steeplechaseFields() {
  const Prompts& t = prompts();
  static const ColumnFields fields{{
      CellEntry{Field::weight, {}, &t.weight},
      CellEntry{Field::jumping, {}, &t.jumping},
      CellEntry{Field::placeRate, 28, &t.placeRate},
      CellEntry{Field::jockey, 34, &t.jockey},
      CellEntry{Field::training, 40, &t.trainingHa},
      CellEntry{Field::paperMark, 46, &t.paperMark, Needs::paperMarks},
      CellEntry{Field::ownMark, 52, &t.ownMark, Needs::ownMarks},
      CellEntry{Field::heavyAptitude, 58, &t.heavy, Needs::heavyGoing},
      std::nullopt,
      std::nullopt,
  }};
  return fields;
}

bool holds(Needs needs, const RaceConditions& race) {
  switch (needs) {
    case Needs::nothing:
      return true;
    case Needs::paperMarks:
      return race.usePaperMarks == 1.0f;
    case Needs::ownMarks:
      return race.useOwnMarks == 1.0f;
    case Needs::heavyGoing:
      return race.going != 1;
  }
  return false;
}

}  // namespace

std::optional<CellField> cellField(const RaceConditions& race, int column) {
  if (column < 1 || column > kEditorColumns) return std::nullopt;
  const ColumnFields& fields = race.raceClass == 1   ? maidenFields()
                               : race.raceClass == 5 ? steeplechaseFields()
                                                     : regularFields();
  const std::optional<CellEntry>& entry = fields[static_cast<std::size_t>(column - 1)];
  if (!entry || !holds(entry->needs, race)) return std::nullopt;
  return CellField{entry->field, entry->inputColumn, entry->prompt};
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
