// The question whether to correct the table, after a real data entry.
#include "editor/correction_question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runners/data_entry.h"
#include "test_support/race_fixture.h"

namespace {

struct AskCorrectionTest : RaceFixture {
  // A regular race of five runners on good going without marks, entered:
  // the weights, then six grade columns.
  void enterRegularRace() {
    stateRace(5, RaceClass::open, Going::good, false, false);
    frontend.type("4849505152");
    for (int column = 0; column < 6; ++column) frontend.type("abcde");
    enterRunnerData(console, state);
    ASSERT_EQ(frontend.keysLeft(), 0u);
  }
};

TEST_F(AskCorrectionTest, OtherAnswersAreEchoedAndTheQuestionComesAgain) {
  enterRegularRace();
  recordRowAtEveryKey(10);
  frontend.type("x").key(keys::kReturn).type(" 5n");
  askCorrection(console, state);
  EXPECT_EQ(row(9), pad(""));  // the banner is gone
  EXPECT_EQ(row(10), at(5, "データ修正をしますか？(Y/N)n"));
  const std::string question = at(5, "データ修正をしますか？(Y/N)");
  EXPECT_EQ(recorded(), std::vector<std::string>(5, question));
  EXPECT_EQ(screen().cursorRow(), 11);
  EXPECT_TRUE(state.input.singleCell);
  EXPECT_EQ(frontend.beeps(), 0u);
}

TEST_F(AskCorrectionTest, EchoOfARefusedAnswerStaysUntilTheQuestionComesAgain) {
  enterRegularRace();
  frontend.type("x");
  EXPECT_THROW(askCorrection(console, state), ScriptEnded);
  EXPECT_EQ(row(10), at(5, "データ修正をしますか？(Y/N)"));
  recordRowAtEveryKey(10);
  frontend.type("xN");
  askCorrection(console, state);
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
  askCorrection(console, state);
  EXPECT_EQ(frontend.keysLeft(), 0u);
  EXPECT_EQ(row(9), pad(""));
  EXPECT_EQ(row(10), at(5, "データ修正をしますか？(Y/N)n"));
  for (int r = 1; r <= 8; ++r) EXPECT_EQ(row(r), table[static_cast<std::size_t>(r - 1)]) << r;
}

}  // namespace
