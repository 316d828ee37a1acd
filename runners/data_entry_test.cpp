#include "runners/data_entry.h"

#include <gtest/gtest.h>

#include <map>

#include "editor/correction_question.h"
#include "machine/sjis.h"
#include "runners/field_input.h"
#include "runners/race_fixture.h"

namespace {

// Texts placed at their text columns, as one whole row.
std::string cells(std::initializer_list<std::pair<int, std::string>> parts) {
  return screen_text::rowOf(parts);
}

// The prompt each field shows on the prompt row, as the screen reads.
const char* prompt(Field f) {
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
  return prompts.at(f);
}

// Five runners, graded A for runner 1 down to E for runner 5 (A, B, C, A, B
// on a three-grade scale), weights 48 to 52.
const char* const kWeights[] = {"48", "49", "50", "51", "52"};
const char* const kFive[] = {"A", "B", "C", "D", "E"};
const char* const kThree[] = {"A", "B", "C", "A", "B"};
const char* const kStyles[] = {"逃げ", "先行", "差し", "追込", "自在"};
const char* const kRates[] = {"5割上", "4割上", "3割上", "2割上", "2割未"};
const char* const kTrends[] = {"↑", "／", "→", "＼", "↓"};
const char* const kMarks[] = {"◎", "○", "▲", "△", "…"};

struct DataEntryTest : RaceFixture {
  std::vector<std::string> prompts;  // each prompt the keys were typed under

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

  void enter(std::initializer_list<Field> asked) {
    for (Field f : asked) typeField(f);
    const int promptRowNumber = promptRow(p.race);
    frontend.onFrame([this, promptRowNumber](const TextScreen& s, const GraphicPlane&, FrameCause) {
      std::string r = s.rowText(promptRowNumber);
      if (prompts.empty() || prompts.back() != r) prompts.push_back(r);
    });
    enterRunnerData(p);
    EXPECT_EQ(frontend.keysLeft(), 0u);
    EXPECT_EQ(frontend.beeps(), 0u);
  }

  void expectPrompts(std::initializer_list<Field> asked) {
    std::vector<std::string> expected;
    for (Field f : asked) expected.push_back(at(10, prompt(f)));
    EXPECT_EQ(prompts, expected);
  }

  void expectBanner() {
    EXPECT_EQ(row(9), at(5, "データを入力します。[CTRL+C]で中断します。"));
    EXPECT_EQ(screen().cell(9, 5).colour, 3);
    EXPECT_EQ(screen().cell(9, 46).colour, 3);
    EXPECT_EQ(screen().colour(), 7);
  }
};

TEST_F(DataEntryTest, RegularRaceOnHeavyGoingWithBothMarksAsksTenFields) {
  stateRace(5, RaceClass::upTo15Million, Going::heavy, true, true);
  const auto asked = {Field::weight,       Field::courseAptitude, Field::distanceAptitude,
                      Field::runningStyle, Field::placeRate,      Field::jockey,
                      Field::training,     Field::paperMark,      Field::ownMark,
                      Field::heavyAptitude};
  enter(asked);
  expectPrompts(asked);
  EXPECT_EQ(row(3), at(9, "馬番 斤量  ｺｰｽ   距離  脚質  戦績  騎手  調教  新聞  貴方   重   Comp"));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(row(i + 4), cells({{11, std::to_string(i + 1)},
                                 {15, kWeights[i]},
                                 {22, kFive[i]},
                                 {28, kFive[i]},
                                 {32, kStyles[i]},
                                 {37, kRates[i]},
                                 {46, kFive[i]},
                                 {51, kTrends[i]},
                                 {57, kMarks[i]},
                                 {63, kMarks[i]},
                                 {70, kThree[i]}}))
        << i + 1;
  expectBanner();
  // The heavy-going question is the last one and stays on the prompt row.
  EXPECT_EQ(row(10), at(10, prompt(Field::heavyAptitude)));
  for (std::size_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(p.table.weight[i], static_cast<float>(47 + i));
    EXPECT_EQ(p.table.runningStyle[i], static_cast<float>(6 - i));
    EXPECT_EQ(p.table.paperMark[i], static_cast<float>(6 - i));
    EXPECT_EQ(p.table.pedigree[i], 1);
    EXPECT_EQ(p.table.jumping[i], 1);
  }
  EXPECT_EQ(p.table.heavyAptitude[1], 3);
  EXPECT_EQ(p.table.heavyAptitude[5], 2);
  EXPECT_EQ(p.input.singleCell, 0);
}

TEST_F(DataEntryTest, MaidenRaceOnGoodGoingWithoutMarksAsksFiveFields) {
  stateRace(5, RaceClass::newcomersAndMaidens, Going::good, false, false);
  const auto asked = {Field::weight, Field::pedigree, Field::distanceAptitude, Field::jockey,
                      Field::training};
  enter(asked);
  expectPrompts(asked);
  EXPECT_EQ(row(3), at(9, "馬番 斤量  血統  距離  騎手  調教  新聞  貴方                    Comp"));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(row(i + 4), cells({{11, std::to_string(i + 1)},
                                 {15, kWeights[i]},
                                 {22, kThree[i]},
                                 {28, kFive[i]},
                                 {34, kFive[i]},
                                 {39, kTrends[i]},
                                 {45, "--"},
                                 {51, "--"}}))
        << i + 1;
  expectBanner();
  EXPECT_EQ(row(10), pad(""));  // blanked by the passes that asked nothing
  for (std::size_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(p.table.paperMark[i], 1);
    EXPECT_EQ(p.table.ownMark[i], 1);
    EXPECT_EQ(p.table.heavyAptitude[i], 1);
    EXPECT_EQ(p.table.courseAptitude[i], 1);
    EXPECT_EQ(p.table.runningStyle[i], 1);
    EXPECT_EQ(p.table.placeRate[i], 1);
    EXPECT_EQ(p.table.jumping[i], 1);
  }
}

TEST_F(DataEntryTest, MaidenRaceOnHeavyGoingWithBothMarks) {
  stateRace(5, RaceClass::newcomersAndMaidens, Going::heavy, true, true);
  const auto asked = {Field::weight,  Field::pedigree,     Field::distanceAptitude,
                      Field::jockey,  Field::training,     Field::paperMark,
                      Field::ownMark, Field::heavyAptitude};
  enter(asked);
  expectPrompts(asked);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(row(i + 4), cells({{11, std::to_string(i + 1)},
                                 {15, kWeights[i]},
                                 {22, kThree[i]},
                                 {28, kFive[i]},
                                 {34, kFive[i]},
                                 {39, kTrends[i]},
                                 {45, kMarks[i]},
                                 {51, kMarks[i]},
                                 {58, kThree[i]}}))
        << i + 1;
}

TEST_F(DataEntryTest, SteeplechaseAsksPlaceRateInDataColumnThree) {
  stateRace(5, RaceClass::steeplechase, Going::heavy, true, false);
  const auto asked = {Field::weight,   Field::jumping,   Field::placeRate,    Field::jockey,
                      Field::training, Field::paperMark, Field::heavyAptitude};
  enter(asked);
  expectPrompts(asked);
  EXPECT_EQ(row(3), at(9, "馬番 斤量  飛越  戦績  騎手  調教  新聞  貴方   重               Comp"));
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(row(i + 4), cells({{11, std::to_string(i + 1)},
                                 {15, kWeights[i]},
                                 {22, kThree[i]},
                                 {25, kRates[i]},
                                 {34, kFive[i]},
                                 {39, kTrends[i]},
                                 {45, kMarks[i]},
                                 {51, "--"},
                                 {58, kThree[i]}}))
        << i + 1;
  for (std::size_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(p.table.placeRate[i], static_cast<float>(6 - i));
    EXPECT_EQ(p.table.distanceAptitude[i], 1);
    EXPECT_EQ(p.table.pedigree[i], 1);
    EXPECT_EQ(p.table.ownMark[i], 1);
  }
}

TEST_F(DataEntryTest, RegularRaceOnGoodGoingWithoutMarks) {
  stateRace(5, RaceClass::upTo9Million, Going::good, false, false);
  const auto asked = {Field::weight,       Field::courseAptitude, Field::distanceAptitude,
                      Field::runningStyle, Field::placeRate,      Field::jockey,
                      Field::training};
  enter(asked);
  expectPrompts(asked);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(row(i + 4), cells({{11, std::to_string(i + 1)},
                                 {15, kWeights[i]},
                                 {22, kFive[i]},
                                 {28, kFive[i]},
                                 {32, kStyles[i]},
                                 {37, kRates[i]},
                                 {46, kFive[i]},
                                 {51, kTrends[i]},
                                 {57, "--"},
                                 {63, "--"}}))
        << i + 1;
}

TEST_F(DataEntryTest, MarkersAndEchoesAreWhiteOnTheYellowTable) {
  stateRace(5, RaceClass::open, Going::good, true, true);
  console.setColour(6);  // as the race header leaves it
  enter({Field::weight, Field::courseAptitude, Field::distanceAptitude, Field::runningStyle,
         Field::placeRate, Field::jockey, Field::training, Field::paperMark, Field::ownMark});
  EXPECT_EQ(screen().cell(3, 9).colour, 6);
  EXPECT_EQ(screen().cell(4, 11).colour, 6);
  for (int c : {15, 16, 22, 28, 32, 41, 46, 52, 58, 64})
    EXPECT_EQ(screen().cell(4, c).colour, 7) << c;
}

struct AskCorrectionTest : DataEntryTest {
  void enterRegularRace() {
    stateRace(5, RaceClass::open, Going::good, false, false);
    enter({Field::weight, Field::courseAptitude, Field::distanceAptitude, Field::runningStyle,
           Field::placeRate, Field::jockey, Field::training});
    frontend.onFrame(nullptr);
  }
};

TEST_F(AskCorrectionTest, OtherAnswersAreEchoedAndTheQuestionComesAgain) {
  enterRegularRace();
  recordRowAtEveryKey(10);
  frontend.type("x").key(keys::kReturn).type(" 5n");
  askCorrection(p);
  EXPECT_EQ(row(9), pad(""));  // the banner is gone
  EXPECT_EQ(row(10), at(5, "データ修正をしますか？(Y/N)n"));
  const std::string question = at(5, "データ修正をしますか？(Y/N)");
  EXPECT_EQ(recorded(), std::vector<std::string>(5, question));
  EXPECT_EQ(screen().cursorRow(), 11);
  EXPECT_EQ(p.input.singleCell, 1);
  EXPECT_EQ(frontend.beeps(), 0u);
}

TEST_F(AskCorrectionTest, EchoOfARefusedAnswerStaysUntilTheQuestionComesAgain) {
  enterRegularRace();
  frontend.type("x");
  EXPECT_THROW(askCorrection(p), ScriptEnded);
  EXPECT_EQ(row(10), at(5, "データ修正をしますか？(Y/N)"));
  recordRowAtEveryKey(10);
  frontend.type("xN");
  askCorrection(p);
  EXPECT_EQ(recorded(), std::vector<std::string>(2, at(5, "データ修正をしますか？(Y/N)")));
  EXPECT_EQ(row(10), at(5, "データ修正をしますか？(Y/N)N"));
}

TEST_F(AskCorrectionTest, YesRunsTheEditorAndAsksAgainAfterwards) {
  enterRegularRace();
  const std::vector<std::string> table = [&] {
    std::vector<std::string> rows;
    for (int r = 1; r <= 8; ++r) rows.push_back(row(r));
    return rows;
  }();
  // Y, the editor left at once with ESC, then no.
  frontend.type("y").key(keys::kEscape).type("n");
  askCorrection(p);
  EXPECT_EQ(frontend.keysLeft(), 0u);
  EXPECT_EQ(row(9), pad(""));
  EXPECT_EQ(row(10), at(5, "データ修正をしますか？(Y/N)n"));
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(row(r), table[static_cast<std::size_t>(r - 1)]) << r;
}

}  // namespace
