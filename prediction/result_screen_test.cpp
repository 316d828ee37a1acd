/*
 * Checks the result screen cell by cell and its log byte by byte. The first tests place horses by
 * hand and call showPicks alone, which isolates the choice and layout of the picks; the last two
 * fill in weights and run the whole prediction, so scoring, ranking and marking decide the places.
 * A test that logs opens the file before printing and reads it back once all output is done.
 */
#include "prediction/result_screen.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "machine/sjis.h"
#include "prediction/result_screen.h"
#include "test_support/race_fixture.h"
#include "test_support/text_screen_peer.h"
#include "test_support/work_directory.h"

namespace {

struct ResultScreenTest : RaceFixture {
  WorkDirectory dir;

  void logTo(const std::string& name) {
    state.race.logEnabled = 1;
    run.log.file.open(name);
  }
  // Closes the log before reading it, so nothing can be logged after this call.
  std::string logged(const std::string& name) {
    run.log.file.close();
    return dir.read(name);
  }
  // Places 1 to 7 as given; the first three scores close together, so that
  // no ratio is over 1.1.
  void place(const std::vector<float>& horses) {
    // One score per place, so at most seven horses can be given, and stateRace must have built the
    // table first.
    const float scores[] = {.80f, .79f, .78f, .70f, .69f, .68f, .67f};
    for (std::size_t k = 0; k < horses.size(); ++k) {
      state.rankedHorse[k + 1] = horses[k];
      state.table.score[static_cast<std::size_t>(horses[k])] = scores[k];
    }
  }
};

// Each pair shows the smaller number first: places 1 and 2 are horses 7 and 2, printed as 2 - 7.
// The last segment joins places 4 and 5 (1 - 4) and places 3 and 6 (6 - 9). The bytes 81 40 are
// the full-width space that the log has where the screen shows a bar.
TEST_F(ResultScreenTest, ExampleLineOnTheScreenAndInTheLog) {
  stateRace(9);
  logTo("picks.txt");
  place({7, 2, 9, 4, 1, 6});
  showPicks(run);
  EXPECT_EQ(row(14), pad("本命 2 - 7  ｜対抗 7 - 9    2 - 9  ｜穴 1 - 4    6 - 9"));
  EXPECT_EQ(logged("picks.txt"), SJ("本命 2 - 7 ") + "\x81\x40" + SJ("対抗 7 - 9    2 - 9 ") +
                                     "\x81\x40" + SJ("穴 1 - 4    6 - 9 ") + "\r\n");
}

TEST_F(ResultScreenTest, LargeFieldStartsAtColumn5AndCanReachColumn80) {
  stateRace(18);
  logTo("picks.txt");
  place({10, 11, 12, 13, 14, 15, 16});
  showPicks(run);
  EXPECT_EQ(
      row(23),
      pad("    本命 10 - 11  ｜対抗 10 - 12    11 - 12  ｜穴 12 - 16    13 - 15    13 - 14 "));
  // With two digits in every number the line fills the row: its last digit is in column 79 and its
  // closing space in column 80.
  EXPECT_EQ(screen().cell(23, 80).byte, ' ');
  EXPECT_EQ(screen().cell(23, 79).byte, '4');
  EXPECT_EQ(logged("picks.txt"), SJ("本命 10 - 11 　対抗 10 - 12    11 - 12 　穴 12 - 16    "
                                    "13 - 15    13 - 14 ") +
                                     "\r\n");
}

// All horse numbers have one digit, so both variants are equally long and the second leaves
// nothing of the first on the screen. Only the log shows that two were printed.
TEST_F(ResultScreenTest, SevenAndAHalfRunnersPrintTwoVariants) {
  stateRace(7.5f);
  logTo("picks.txt");
  place({1, 2, 3, 4, 5, 6, 7});
  showPicks(run);
  // promptRow is roundToWhole(12.5) = 12; the middle line covers the small one.
  EXPECT_EQ(row(12), pad("本命 1 - 2  ｜対抗 1 - 3    2 - 3  ｜穴 4 - 5    3 - 6 "));
  EXPECT_EQ(logged("picks.txt"),
            SJ("本命 1 - 2 　対抗 1 - 3    2 - 3 　穴 2 - 4    3 - 4 ") + "\r\n" +
                SJ("本命 1 - 2 　対抗 1 - 3    2 - 3 　穴 4 - 5    3 - 6 ") + "\r\n");
}

TEST_F(ResultScreenTest, NoLogNoLines) {
  stateRace(5);
  state.race.logEnabled = 0;
  place({5, 3, 1, 2, 4});
  showPicks(run);
  // In a field of five the last segment joins place 4 with places 2 and 3: horse 2 with 3, then
  // with 1.
  EXPECT_EQ(row(10), pad("本命 3 - 5  ｜対抗 1 - 5    1 - 3  ｜穴 2 - 3    1 - 2 "));
  EXPECT_FALSE(run.log.file.isOpen());
}

TEST_F(ResultScreenTest, WholePredictionOfASixRunnerRace) {
  // A maiden race: every runner versatile, so the weights alone order the
  // field: 50 kg first, then 52, 54, 56, 58, 60.
  stateRace(6, RaceClass::newcomersAndMaidens, Going::good, false, false);
  // The weight term is (100 - weight) / 20, so 50 kg adds 2.5 and 60 kg only 2. With one divisor
  // for all, the order is horse 2, 4, 6, 1, 5, 3.
  const float weights[] = {56, 50, 60, 52, 58, 54};
  for (std::size_t i = 0; i < 6; ++i) state.table.weight[i + 1] = weights[i];
  // What the data entry and the correction question leave below the table.
  console.placeCursor(10, 5);
  console.printText(SJ("データを入力します。[CTRL+C]で中断します。"));
  console.placeCursor(11, 5);
  console.printText(SJ("データ修正をしますか？(Y/N)n"));
  // Leaves a colour other than 7 active, so the 7 expected below must come from the prediction
  // itself.
  console.setColour(3);
  logTo("race.txt");

  runPrediction(run);

  for (int r : {1, 2, 3}) EXPECT_EQ(row(r), pad("")) << r;
  EXPECT_EQ(row(4), at(75, "△"));
  EXPECT_EQ(row(5), at(75, "◎"));
  EXPECT_EQ(row(6), pad(""));
  EXPECT_EQ(row(7), at(75, "○"));
  EXPECT_EQ(row(8), at(75, "△"));
  EXPECT_EQ(row(9), at(75, "▲"));
  EXPECT_EQ(row(10), pad(""));
  EXPECT_EQ(row(11), pad("本命 2 - 4  ｜対抗 2 - 6    4 - 6  ｜穴 1 - 4    1 - 6 "));
  EXPECT_EQ(row(12), pad(""));
  EXPECT_EQ(TextScreenPeer::colour(screen()), 7);
  EXPECT_EQ(screen().cell(5, 75).colour, 7);
  EXPECT_EQ(state.rankedHorse, (std::array<float, 8>{0, 2, 4, 6, 1, 5, 3, 0}));

  // The mark block comes before the picks. Horse 3 has no mark but keeps its row, with two blanks
  // where the two-byte mark would be.
  const std::string expected = SJ("馬番  Comp予想\r\n") + SJ(" 1       △\r\n") +
                               SJ(" 2       ◎\r\n") + " 3         \r\n" + SJ(" 4       ○\r\n") +
                               SJ(" 5       △\r\n") + SJ(" 6       ▲\r\n") +
                               SJ("本命 2 - 4 　対抗 2 - 6    4 - 6 　穴 1 - 4    1 - 6 ") + "\r\n";
  EXPECT_EQ(logged("race.txt"), expected);
}

TEST_F(ResultScreenTest, MarkRowsForOneAndTwoDigitHorseNumbers) {
  stateRace(12, RaceClass::newcomersAndMaidens, Going::good, false, false);
  // Weights rising with the horse number: horse 1 first, horse 7 seventh.
  for (std::size_t i = 1; i <= 12; ++i) state.table.weight[i] = 48 + static_cast<float>(i);
  logTo("race.txt");
  runPrediction(run);
  const std::string log = logged("race.txt");
  const std::string rows = SJ("馬番  Comp予想\r\n") + SJ(" 1       ◎\r\n") + SJ(" 2       ○\r\n") +
                           SJ(" 3       ▲\r\n") + SJ(" 4       △\r\n") + SJ(" 5       △\r\n") +
                           SJ(" 6       △\r\n") + SJ(" 7       △\r\n") + " 8         \r\n" +
                           " 9         \r\n" + "10         \r\n" + "11         \r\n" +
                           "12         \r\n";
  // Compares the mark block only; the picks line follows it in the log.
  ASSERT_GE(log.size(), rows.size());
  EXPECT_EQ(log.substr(0, rows.size()), rows);
  EXPECT_EQ(row(17), pad("    本命 1 - 2  ｜対抗 1 - 3    2 - 3  ｜穴 3 - 7    4 - 6    4 - 5 "));
}

}  // namespace
