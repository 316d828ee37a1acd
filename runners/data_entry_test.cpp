/*
 * Runs enterRunnerData for five runners on the fixture's console and compares the screen, the
 * prompts shown and the stored factors with written-out expectations. The keys of a whole race are
 * queued before the call, in the order the fields should be asked, so a field asked out of turn
 * takes keys meant for another. A frame callback collects the prompts while the entry runs; the
 * rows and the table are read after it returns. One test walks a list of race cases, the other
 * checks colours.
 */
#include "runners/data_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "machine/sjis.h"
#include "runners/field_input.h"
#include "test_support/race_fixture.h"
#include "test_support/text_screen_peer.h"

namespace {

// The prompt each field shows on the prompt row, as the screen reads.
const char* prompt(Field f) {
  // The texts are written out here rather than taken from runnerFields(), so a changed prompt in
  // that table shows up as a failure.
  static const std::map<Field, const char*> prompts = {
      {Field::weight, "斤量を入力して下さい(端数は切り上げ)"},
      {Field::pedigree, "馬の血統を(A)(B)(C)で入力して下さい"},
      {Field::jumping, "飛越の巧さを(A)(B)(C)で入力して下さい"},
      {Field::courseAptitude, "馬場(競馬場：芝／ダート)適正を(A)(B)(C)(D)(E)で入力して下さい"},
      {Field::distanceAptitude, "距離の適正を(A)(B)(C)(D)(E)で入力して下さい"},
      {Field::runningStyle, "脚質は、逃げ(A),先行(B),差し(C),追込(D),自在(E)"},
      {Field::placeRate, "馬の連対率、5割上(A),4割上(B),3割上(C),2割上(D),2割未(E)"},
      {Field::jockey, "騎手の巧さを(A)(B)(C)(D)(E)で入力して下さい"},
      {Field::training, "調教の良化、↑(A),／(B),→(C),＼(D),↓(E)"},
      {Field::paperMark, "新聞予想、◎(A),○(B),▲(C),△(D),無(E)"},
      {Field::ownMark, "貴方の予想、◎(A),○(B),▲(C),△(D),無(E)"},
      {Field::heavyAptitude, "重馬場の適正を(A)(B)(C)で入力して下さい"},
  };
  // at throws std::out_of_range for a field without an entry, so a new Field needs its line above
  // before a race case can ask it.
  return prompts.at(f);
}

// Five runners, graded A for runner 1 down to E for runner 5 (A, B, C, A, B
// on a three-grade scale), weights 48 to 52.
const char* const kWeights[] = {"48", "49", "50", "51", "52"};
const char* const kFive[] = {"A", "B", "C", "D", "E"};
const char* const kThree[] = {"A", "B", "C", "A", "B"};
// The labels stand in grade order. A is at position 5 of labelOrder and 5 mod 5 = 0, so runner 1
// shows label 0; b at position 6 gives label 1 for runner 2.
const char* const kStyles[] = {"逃げ", "先行", "差し", "追込", "自在"};
const char* const kRates[] = {"5割上", "4割上", "3割上", "2割上", "2割未"};
const char* const kTrends[] = {"↑", "／", "→", "＼", "↓"};
const char* const kMarks[] = {"◎", "○", "▲", "△", "…"};

struct DataEntryTest : RaceFixture {
  std::vector<std::string> prompts;  // each prompt the keys were typed under

  // Queues one field's keys for runners 1 to 5, in mixed case so that both halves of the grade
  // texts are used: a, B, c, A, b on the three-grade scale and A, b, C, d, E on the five-grade
  // one. The cells are expected in upper case all the same.
  void typeField(Field f) {
    for (int i = 0; i < 5; ++i) {
      if (f == Field::weight)
        frontend.type(kWeights[i]);
      else if (f == Field::pedigree || f == Field::jumping || f == Field::heavyAptitude)
        frontend.type(i % 2 ? kThree[i] : std::string(1, static_cast<char>(kThree[i][0] + 32)));
      else
        frontend.type(i % 2 ? std::string(1, static_cast<char>(kFive[i][0] + 32)) : kFive[i]);
    }
  }

  // The weight comes first in `asked` and the rest follow in data column order, since nothing else
  // ties a queued key to its field.
  void enter(const std::vector<Field>& asked) {
    for (Field f : asked) typeField(f);
    const int promptRowNumber = promptRow(state.race);
    // A repeat of the last prompt is dropped, so five runners asked under one prompt leave one
    // entry. A frame shown with the row blank would be recorded too and make expectPrompts fail.
    frontend.onFrame([this, promptRowNumber](const TextScreen& s, const GraphicPlane&, FrameCause) {
      std::string r = s.rowText(promptRowNumber);
      if (prompts.empty() || prompts.back() != r) prompts.push_back(r);
    });
    enterRunnerData(console, state);
    // Keys left over would mean that a field or a runner was skipped.
    EXPECT_EQ(frontend.keysLeft(), 0u);
    EXPECT_EQ(frontend.beeps(), 0u);
  }

  void expectPrompts(const std::vector<Field>& asked) {
    std::vector<std::string> expected;
    for (Field f : asked) expected.push_back(at(10, prompt(f)));
    EXPECT_EQ(prompts, expected);
  }

  // With five runners the banner is on row 5 + 4 = 9. Its text is 20 + 8 + 14 = 42 columns wide,
  // so it runs from column 5 to 46, and the colour is checked at both ends.
  void expectBanner() {
    EXPECT_EQ(row(9), at(5, "データを入力します。[CTRL+C]で中断します。"));
    EXPECT_EQ(screen().cell(9, 5).colour, 3);
    EXPECT_EQ(screen().cell(9, 46).colour, 3);
    EXPECT_EQ(TextScreenPeer::colour(screen()), 7);
  }
};

// What a marks column shows when the race does not use those marks.
const char* const kDashes[] = {"--", "--", "--", "--", "--"};

// A cell of every runner row: its text column and the texts runners 1 to 5
// show there.
struct CellColumn {
  // From data column 3 on this is the anchor column, 6c + 10, less the field's own offset. The
  // place rate has anchor 40 in regular data column 5 and shows from 37; in steeplechase data
  // column 3 it has anchor 28 and shows from 25.
  int column;
  const char* const* shown;
};

// A field's stored values for runners 1 to 5.
struct Stored {
  Field field;
  // Index 0 is runner 1, whereas entry 0 of a table column belongs to no horse.
  std::array<float, 5> values;
};

// One race and what its entry should leave behind. `asked` serves twice, as the source of the keys
// and as the expected prompts. `stored` is a selection of the asked fields, not the full list.
struct RaceCase {
  const char* name;
  RaceClass raceClass;
  Going going;
  bool paperMarks, ownMarks;
  std::vector<Field> asked;
  const char* header;  // row 3 from column 9
  std::vector<CellColumn> cells;
  const char* lastPromptRow;  // row 10 when the entry is done, from column 10
  std::vector<Stored> stored;
  std::vector<Field> leftAtOne;  // every runner keeps the initial 1
};

const std::array<float, 5> kWeightsStored{48, 49, 50, 51, 52};
// On fiveGrade A is at position 4, and 4 mod 5 + 1 = 5; b at position 8 gives 3 + 1 = 4; E at
// position 5 gives 0 + 1 = 1.
const std::array<float, 5> kFiveStored{5, 4, 3, 2, 1};

// Both marks columns appear in every column set and hold dashes when unused, while on good going
// the heavy-going column has neither heading nor cell text. The three-grade values 3, 2, 1, 3, 2
// come from threeGrade: a at position 5 gives 5 mod 3 + 1 = 3.
const RaceCase kRaces[] = {
    {"regular race on heavy going with both marks asks ten fields",
     RaceClass::upTo15Million,
     Going::heavy,
     true,
     true,
     {Field::weight, Field::courseAptitude, Field::distanceAptitude, Field::runningStyle,
      Field::placeRate, Field::jockey, Field::training, Field::paperMark, Field::ownMark,
      Field::heavyAptitude},
     "馬番 斤量  ｺｰｽ   距離  脚質  戦績  騎手  調教  新聞  貴方   重   Comp",
     {{15, kWeights},
      {22, kFive},
      {28, kFive},
      {32, kStyles},
      {37, kRates},
      {46, kFive},
      {51, kTrends},
      {57, kMarks},
      {63, kMarks},
      {70, kThree}},
     // The heavy-going question is the last one and stays on the prompt row.
     "重馬場の適正を(A)(B)(C)で入力して下さい",
     {{Field::weight, kWeightsStored},
      {Field::runningStyle, kFiveStored},
      {Field::paperMark, kFiveStored},
      {Field::heavyAptitude, {3, 2, 1, 3, 2}}},
     {Field::pedigree, Field::jumping}},
    {"maiden race on good going without marks asks five fields",
     RaceClass::newcomersAndMaidens,
     Going::good,
     false,
     false,
     {Field::weight, Field::pedigree, Field::distanceAptitude, Field::jockey, Field::training},
     "馬番 斤量  血統  距離  騎手  調教  新聞  貴方                    Comp",
     {{15, kWeights},
      {22, kThree},
      {28, kFive},
      {34, kFive},
      {39, kTrends},
      {45, kDashes},
      {51, kDashes}},
     // Blanked by the passes that asked nothing.
     "",
     {{Field::weight, kWeightsStored}, {Field::pedigree, {3, 2, 1, 3, 2}}},
     {Field::paperMark, Field::ownMark, Field::heavyAptitude, Field::courseAptitude,
      Field::runningStyle, Field::placeRate, Field::jumping}},
    {"maiden race on heavy going with both marks",
     RaceClass::newcomersAndMaidens,
     Going::heavy,
     true,
     true,
     {Field::weight, Field::pedigree, Field::distanceAptitude, Field::jockey, Field::training,
      Field::paperMark, Field::ownMark, Field::heavyAptitude},
     "馬番 斤量  血統  距離  騎手  調教  新聞  貴方   重               Comp",
     {{15, kWeights},
      {22, kThree},
      {28, kFive},
      {34, kFive},
      {39, kTrends},
      {45, kMarks},
      {51, kMarks},
      {58, kThree}},
     "重馬場の適正を(A)(B)(C)で入力して下さい",
     {{Field::ownMark, kFiveStored}},
     {Field::jumping, Field::courseAptitude, Field::runningStyle, Field::placeRate}},
    {"steeplechase asks the place rate in data column three",
     RaceClass::steeplechase,
     Going::heavy,
     true,
     false,
     {Field::weight, Field::jumping, Field::placeRate, Field::jockey, Field::training,
      Field::paperMark, Field::heavyAptitude},
     "馬番 斤量  飛越  戦績  騎手  調教  新聞  貴方   重               Comp",
     {{15, kWeights},
      {22, kThree},
      {25, kRates},
      {34, kFive},
      {39, kTrends},
      {45, kMarks},
      {51, kDashes},
      {58, kThree}},
     "重馬場の適正を(A)(B)(C)で入力して下さい",
     {{Field::placeRate, kFiveStored}},
     {Field::distanceAptitude, Field::pedigree, Field::ownMark}},
    {"regular race on good going without marks",
     RaceClass::upTo9Million,
     Going::good,
     false,
     false,
     {Field::weight, Field::courseAptitude, Field::distanceAptitude, Field::runningStyle,
      Field::placeRate, Field::jockey, Field::training},
     "馬番 斤量  ｺｰｽ   距離  脚質  戦績  騎手  調教  新聞  貴方        Comp",
     {{15, kWeights},
      {22, kFive},
      {28, kFive},
      {32, kStyles},
      {37, kRates},
      {46, kFive},
      {51, kTrends},
      {57, kDashes},
      {63, kDashes}},
     "",
     {{Field::training, kFiveStored}},
     {Field::pedigree, Field::jumping, Field::paperMark, Field::ownMark, Field::heavyAptitude}},
};

TEST_F(DataEntryTest, EachRaceTypeAsksItsFieldsColumnByColumn) {
  // The races share one fixture, so stateRace has to give each a fresh table: the first race
  // stores 5 to 1 as running styles, and the second expects 1 for every runner there.
  for (const RaceCase& c : kRaces) {
    SCOPED_TRACE(c.name);
    stateRace(5, c.raceClass, c.going, c.paperMarks, c.ownMarks);
    // enter only appends to the list, so the previous race's prompts have to go first.
    prompts.clear();
    enter(c.asked);
    expectPrompts(c.asked);
    EXPECT_EQ(row(3), at(9, c.header));
    for (int i = 0; i < 5; ++i) {
      // A one-digit horse number stands at column 11, being right-aligned in 10 and 11. The row is
      // compared as a whole, so stray text between the cells fails as well.
      std::vector<std::pair<int, std::string>> pieces{{11, std::to_string(i + 1)}};
      for (const CellColumn& cell : c.cells) pieces.emplace_back(cell.column, cell.shown[i]);
      EXPECT_EQ(row(i + 4), screen_text::rowOf(pieces)) << i + 1;
    }
    expectBanner();
    EXPECT_EQ(row(10), *c.lastPromptRow ? at(10, c.lastPromptRow) : pad(""));
    // The member access .column binds before .*, so the expression picks the RunnerTable vector
    // that the field's row names.
    for (const Stored& s : c.stored)
      for (std::size_t i = 1; i <= 5; ++i)
        EXPECT_EQ((state.table.*factsOf(s.field).column)[i], s.values[i - 1])
            << sjis::toUtf8(factsOf(s.field).heading) << " of runner " << i;
    for (Field f : c.leftAtOne)
      for (std::size_t i = 1; i <= 5; ++i)
        EXPECT_EQ((state.table.*factsOf(f).column)[i], 1)
            << sjis::toUtf8(factsOf(f).heading) << " of runner " << i;
    EXPECT_FALSE(state.input.singleCell);
  }
}

TEST_F(DataEntryTest, MarkersAndEchoesAreWhiteOnTheYellowTable) {
  stateRace(5, RaceClass::open, Going::good, true, true);
  console.setColour(6);  // as the race header leaves it
  enter({Field::weight, Field::courseAptitude, Field::distanceAptitude, Field::runningStyle,
         Field::placeRate, Field::jockey, Field::training, Field::paperMark, Field::ownMark});
  // The heading and the horse numbers take the colour in effect when the entry starts, because the
  // table is drawn before the banner and text colours are set.
  EXPECT_EQ(screen().cell(3, 9).colour, 6);
  EXPECT_EQ(screen().cell(4, 11).colour, 6);
  // Columns 41, 52, 58 and 64 are the last ones of the labels that start at 37, 51, 57 and 63.
  for (int c : {15, 16, 22, 28, 32, 41, 46, 52, 58, 64})
    EXPECT_EQ(screen().cell(4, c).colour, 7) << c;
}

}  // namespace
