/*
 * Builds the table of runner fields once and answers two questions from it: what the facts of a
 * field are, and whether a given race asks for it. A row ties the texts and keys of a field to the
 * RunnerTable column it fills through a member pointer, so other code can walk the fields without
 * naming the columns. Lookup goes by position, which makes the order of the rows part of the
 * contract. The conditions for asking are stored as a value in the row and are resolved against
 * the race only when isAsked is called.
 */
#include "race/runner_fields.h"

#include "machine/sjis.h"

// A field names only the facts it has; the others keep their defaults (g++ 12
// warns about every member a designated initializer leaves out).
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using sjis::literal;

// The rows must stand in the order of Field. One row too few would still compile and leave an
// empty last row with a null column pointer, so kFieldCount has to grow together with the rows.
// Pedigree, course aptitude and jumping can share text column 22 because each is data column 2 of
// a different column set. Elsewhere the offset moves a wide cell left of its anchor: the running
// style, in data column 4, has anchor 34 and starts at 34 - 2 = 32, so its four characters end at
// 35.
std::array<FieldFacts, kFieldCount> makeFields() {
  return {{
      {.field = Field::weight,
       .heading = literal("斤量"),
       .prompt = literal("斤量を入力して下さい(端数は切り上げ)"),
       .reentryPrompt = literal("番の斤量を入力して下さい(端数は切り上げ)"),
       .marker = "**",
       .fixedColumn = 15,
       .column = &RunnerTable::weight,
       .dataColumn = {1, 1, 1}},
      {.field = Field::pedigree,
       .heading = literal("血統"),
       .prompt = literal("馬の血統を(A)(B)(C)で入力して下さい"),
       .reentryPrompt = literal("番の血統を(A)(B)(C)で入力して下さい"),
       .marker = "*",
       .fixedColumn = 22,
       .acceptText = "ABCabc",
       .scale = &threeGrade,
       .column = &RunnerTable::pedigree,
       .dataColumn = {2, 0, 0}},
      {.field = Field::jumping,
       .heading = literal("飛越"),
       .prompt = literal("飛越の巧さを(A)(B)(C)で入力して下さい"),
       .reentryPrompt = literal("番の飛越の巧さを(A)(B)(C)で入力して下さい"),
       .marker = "*",
       .fixedColumn = 22,
       .acceptText = "ABCabc",
       .scale = &threeGrade,
       .column = &RunnerTable::jumping,
       .dataColumn = {0, 0, 2}},
      {.field = Field::courseAptitude,
       .heading = literal("ｺｰｽ"),
       .prompt = literal("馬場(競馬場：芝／ダート)適正を(A)(B)(C)(D)(E)で入力して下さい"),
       .reentryPrompt =
           literal("番の馬場(競馬場：芝／ダート)適正を(A)(B)(C)(D)(E)で入力して下さい"),
       .marker = "*",
       .fixedColumn = 22,
       .acceptText = "ABCDEabcde",
       .scale = &fiveGrade,
       .column = &RunnerTable::courseAptitude,
       .dataColumn = {0, 2, 0}},
      {.field = Field::distanceAptitude,
       .heading = literal("距離"),
       .prompt = literal("距離の適正を(A)(B)(C)(D)(E)で入力して下さい"),
       .reentryPrompt = literal("番の距離適正を(A)(B)(C)(D)(E)で入力して下さい"),
       .marker = "*",
       .acceptText = "ABCDEabcde",
       .scale = &fiveGrade,
       .column = &RunnerTable::distanceAptitude,
       .dataColumn = {3, 3, 0}},
      {.field = Field::runningStyle,
       .heading = literal("脚質"),
       .prompt = literal("脚質は、逃げ(A),先行(B),差し(C),追込(D),自在(E)"),
       .reentryPrompt = literal("番の脚質は、逃げ(A),先行(B),差し(C),追込(D),自在(E)"),
       .marker = "****",
       .offsetFromInput = 2,
       .acceptText = labelOrder,
       .scale = &fiveGrade,
       .labels = &styleLabels,
       .column = &RunnerTable::runningStyle,
       .dataColumn = {0, 4, 0}},
      {.field = Field::placeRate,
       .heading = literal("戦績"),
       .prompt = literal("馬の連対率、5割上(A),4割上(B),3割上(C),2割上(D),2割未(E)"),
       .reentryPrompt = literal("番の連対率、5割上(A),4割上(B),3割上(C),2割上(D),2割未(E)"),
       .marker = "*****",
       .offsetFromInput = 3,
       .acceptText = labelOrder,
       .scale = &fiveGrade,
       .labels = &rateLabels,
       .column = &RunnerTable::placeRate,
       .dataColumn = {0, 5, 3}},
      {.field = Field::jockey,
       .heading = literal("騎手"),
       .prompt = literal("騎手の巧さを(A)(B)(C)(D)(E)で入力して下さい"),
       .reentryPrompt = literal("番の騎手の巧さを(A)(B)(C)(D)(E)で入力して下さい"),
       .marker = "*",
       .acceptText = "ABCDEabcde",
       .scale = &fiveGrade,
       .column = &RunnerTable::jockey,
       .dataColumn = {4, 6, 4}},
      {.field = Field::training,
       .heading = literal("調教"),
       .prompt = literal("調教の良化、↑(A),／(B),→(C),＼(D),↓(E)"),
       .reentryPrompt = literal("番の調教、↑(A),／(B),→(C),＼(D),↓(E)"),
       .reentryPromptOutsideRegular = literal("番の調教は↑(A),／(B),→(C),＼(D),↓(E)"),
       .marker = "**",
       .offsetFromInput = 1,
       .acceptText = "ABCDEabcde",
       .scale = &fiveGrade,
       .labels = &trendLabels,
       .column = &RunnerTable::training,
       .dataColumn = {5, 7, 5}},
      {.field = Field::paperMark,
       .heading = literal("新聞"),
       .prompt = literal("新聞予想、◎(A),○(B),▲(C),△(D),無(E)"),
       .reentryPrompt = literal("番の新聞予想、◎(A),○(B),▲(C),△(D),無(E)"),
       .marker = "**",
       .offsetFromInput = 1,
       .acceptText = "ABCDEabcde",
       .scale = &fiveGrade,
       .labels = &markLabels,
       .column = &RunnerTable::paperMark,
       .dataColumn = {6, 8, 6},
       .asked = AskedWhen::withPaperMarks},
      {.field = Field::ownMark,
       .heading = literal("貴方"),
       .prompt = literal("貴方の予想、◎(A),○(B),▲(C),△(D),無(E)"),
       .reentryPrompt = literal("番の貴方の予想、◎(A),○(B),▲(C),△(D),無(E)"),
       .marker = "**",
       .offsetFromInput = 1,
       .acceptText = "ABCDEabcde",
       .scale = &fiveGrade,
       .labels = &markLabels,
       .column = &RunnerTable::ownMark,
       .dataColumn = {7, 9, 7},
       .asked = AskedWhen::withOwnMarks},
      {.field = Field::heavyAptitude,
       .heading = literal("重"),
       .prompt = literal("重馬場の適正を(A)(B)(C)で入力して下さい"),
       .reentryPrompt = literal("番の重馬場の適正を(A)(B)(C)で入力して下さい"),
       .marker = "*",
       .acceptText = "ABCabc",
       .scale = &threeGrade,
       .column = &RunnerTable::heavyAptitude,
       .dataColumn = {8, 10, 8},
       .asked = AskedWhen::offGoodGoing},
  }};
}

}  // namespace

const std::array<FieldFacts, kFieldCount>& runnerFields() {
  // Built on the first call and never changed afterwards, so references to its rows stay valid.
  // The labels entries hold functions, not their results, so building this table does not call
  // them.
  static const std::array<FieldFacts, kFieldCount> fields = makeFields();
  return fields;
}

// The enumerator is used directly as the index, with no range check and no fallback row: the
// argument must be one of the listed fields.
const FieldFacts& factsOf(Field field) { return runnerFields()[static_cast<std::size_t>(field)]; }

// Looks only at the race's choices and its going, not at its column set. Jumping, for example,
// gives true in a maiden race although its data column there is 0, so whether the table has the
// column must be read from dataColumn.
bool isAsked(Field field, const RaceConditions& race) {
  switch (factsOf(field).asked) {
    case AskedWhen::withPaperMarks:
      return race.usePaperMarks;
    case AskedWhen::withOwnMarks:
      return race.useOwnMarks;
    case AskedWhen::offGoodGoing:
      return isHeavy(race.going);
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when AskedWhen gains a value.
    case AskedWhen::always:
      break;
  }
  return true;
}
