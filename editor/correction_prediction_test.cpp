// A correction made in the editor reaches the prediction that follows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/correction_editor.h"
#include "machine/sjis.h"
#include "prediction/result_screen.h"
#include "test_support/editor_fixture.h"

namespace {

struct CorrectionPredictionTest : EditorFixture {
  // Five equal runners of a regular race on heavy going, as if entered.
  void enterEqualRunners() {
    startRace(5, RaceClass::upTo9Million, Going::heavy, false);
    state.race.racecourse = Racecourse::fuchu;
    state.race.raceNumber = 1;
    state.race.distanceClass = DistanceClass::from1700To2000m;
    state.race.surface = Surface::turf;
    RunnerTable& t = state.table;
    for (std::size_t i = 1; i <= 5; ++i) {
      t.weight[i] = 52;
      t.courseAptitude[i] = 5;
      t.distanceAptitude[i] = 4;
      t.runningStyle[i] = 3;
      t.placeRate[i] = 2;
      t.jockey[i] = 1;
      t.training[i] = 5;
      t.heavyAptitude[i] = 2;
    }
  }
};

}  // namespace

TEST_F(CorrectionPredictionTest, ALoweredGradeMovesTheRunnerOutOfTheMarks) {
  enterEqualRunners();
  runPrediction(run);
  // Equal scores: the smaller horse number places first.
  EXPECT_EQ(state.table.mark,
            (std::vector<std::string>{"", SJ("◎"), SJ("○"), SJ("▲"), SJ("△"), ""}));

  enterEqualRunners();
  // Runner 2's course aptitude from A down to E, then leave the editor.
  frontend.type("26").key(keys::kReturn).type("e").key(keys::kEscape);
  runCorrectionEditor(console, state);
  EXPECT_EQ(state.table.courseAptitude[2], 1.0f);
  runPrediction(run);
  EXPECT_EQ(state.table.mark,
            (std::vector<std::string>{"", SJ("◎"), "", SJ("○"), SJ("▲"), SJ("△")}));
  EXPECT_EQ(state.rankedHorse[1], 1.0f);
  EXPECT_EQ(state.rankedHorse[2], 3.0f);
  EXPECT_EQ(state.rankedHorse[5], 2.0f);
  EXPECT_EQ(row(10), pad("本命 1 - 3  ｜対抗 1 - 4    3 - 4  ｜穴 3 - 5    4 - 5"));
}
