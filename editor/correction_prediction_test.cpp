// A correction made in the editor reaches the prediction that follows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/correction_editor.h"
#include "editor/editor_fixture.h"
#include "machine/sjis.h"
#include "prediction/result_screen.h"

namespace {

struct CorrectionPredictionTest : EditorFixture {
  // Five equal runners of a regular race on heavy going, as if entered.
  void enterEqualRunners() {
    startRace(5, RaceClass::upTo9Million, Going::heavy, false);
    p.race.racecourse = Racecourse::fuchu;
    p.race.raceNumber = 1;
    p.race.distanceClass = DistanceClass::from1700To2000m;
    p.race.surface = Surface::turf;
    RunnerTable& t = p.table;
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
  runPrediction(p);
  // Equal scores: the smaller horse number places first.
  EXPECT_EQ(p.table.mark, (std::vector<std::string>{"", SJ("◎"), SJ("○"), SJ("▲"), SJ("△"), ""}));

  enterEqualRunners();
  // Runner 2's course aptitude from A down to E, then leave the editor.
  frontend.type("26").key(keys::kReturn).type("e").key(keys::kEscape);
  runCorrectionEditor(p);
  EXPECT_EQ(p.table.courseAptitude[2], 1.0f);
  runPrediction(p);
  EXPECT_EQ(p.table.mark, (std::vector<std::string>{"", SJ("◎"), "", SJ("○"), SJ("▲"), SJ("△")}));
  EXPECT_EQ(p.rankedHorse[1], 1.0f);
  EXPECT_EQ(p.rankedHorse[2], 3.0f);
  EXPECT_EQ(p.rankedHorse[5], 2.0f);
  EXPECT_EQ(row(10), pad("本命 1 - 3  ｜対抗 1 - 4    3 - 4  ｜穴 3 - 5    4 - 5"));
}
