#include "flow/main_flow.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/sjis.h"
#include "race/run.h"
#include "test_support/screen_fixture.h"
#include "test_support/work_directory.h"

namespace {

struct MainFlowTest : ScreenFixture {
  WorkDirectory dir;
  std::vector<float> backgrounds;  // the plane's colour under each race's table

  RunOutcome run() {
    return runMainFlow(console, [this](const RaceState&) {
      backgrounds.push_back(static_cast<float>(machine.plane().pixel(0, 0)));
    });
  }
  // Runs until the script ends; the program is then waiting for a key.
  void runToEnd() { EXPECT_THROW(run(), ScriptEnded); }

  static std::string at(int column, const std::string& utf8) {
    return pad(std::string(static_cast<std::size_t>(column - 1), ' ') + utf8);
  }

  // A small race: 5 runners, maiden race, no marks, good going, every cell
  // entered, no correction.
  void smallRace() {
    frontend.type("nn").line("5").line("1").line("1").line("1").line("1").line("1").line("1");
    frontend.type("4850525456").type("abcab").type("abcde").type("abcde").type("abcde").type("n");
  }
};

const std::string kTitleRows[] = {"- - - - - - - - - - - - - -", " トリヴェン Ver.3.0",
                                  "                     '95/06", "- - - - - - - - - - - - - -"};
const std::string kOpening = "\r\n" + SJ("トリヴェン Ver. 3.0") + "\r\n";

}  // namespace

TEST(LogFileName, TwoDigitYearMonthAndDay) {
  EXPECT_EQ(logFileName(DateTime{1995, 6, 15, 0, 0, 0}), "950615RZ.TXT");
  EXPECT_EQ(logFileName(DateTime{2003, 1, 5, 0, 0, 0}), "030105RZ.TXT");
  EXPECT_EQ(logFileName(DateTime{2026, 12, 31, 0, 0, 0}), "261231RZ.TXT");
}

TEST_F(MainFlowTest, TitleAndDisplayQuestion) {
  runToEnd();
  EXPECT_EQ(row(3), pad(""));
  for (int r = 4; r <= 7; ++r) EXPECT_EQ(row(r), at(20, kTitleRows[r - 4])) << r;
  EXPECT_EQ(row(8), pad(""));
  EXPECT_EQ(row(9), at(20, "液晶で表示しますか？(Y/N)"));
  EXPECT_EQ(screen().cursorColumn(), 45);
}

TEST_F(MainFlowTest, NoLogGoesStraightToTheSetUp) {
  frontend.type("x").type("n").type("n");
  runToEnd();
  EXPECT_EQ(row(9), at(10, "競馬新聞の予想を入力しますか(Y/N)？"));
  for (int r = 10; r <= 20; ++r) EXPECT_EQ(row(r), pad("")) << r;
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(MainFlowTest, LogOpensWithItsBlockAndWaitsForAKey) {
  frontend.setClock(DateTime{2003, 1, 5, 9, 8, 7});
  frontend.type("n").type("y");
  runToEnd();
  EXPECT_EQ(row(11), at(20, "ファイルを作成しますか？(Y/N)y"));
  EXPECT_EQ(row(14), at(20, "030105RZ.TXT をカレントディレクトリに作成します。"));
  EXPECT_EQ(row(16), at(20, "何かキーを押してください。"));
  EXPECT_EQ(screen().cursorRow(), 16);
  EXPECT_EQ(screen().cursorColumn(), 46);
  EXPECT_EQ(dir.read("030105RZ.TXT"), kOpening + "2003-01-05 09:08:07\r\n");
}

TEST_F(MainFlowTest, AnotherRaceRestartsFromTheTitleAndAppendsToTheSameLog) {
  // First race on a liquid-crystal screen, the second on a normal one.
  frontend.type("y").type("y").type(" ");
  smallRace();
  frontend.type("x");  // not an answer: the question comes again
  frontend.type("Y");
  frontend.type("n").type("y").type(" ");
  smallRace();
  frontend.type("n");
  EXPECT_EQ(run(), RunOutcome::Finished);
  EXPECT_EQ(backgrounds, (std::vector<float>{5, 9}));

  // The end: the closing row replaced by the message, the table kept.
  EXPECT_EQ(row(11), at(5, "終了しました"));
  EXPECT_EQ(row(1), at(12, "トリヴェン Ver. 3.0"));
  EXPECT_EQ(screen().cursorRow(), 11);
  EXPECT_EQ(screen().cursorColumn(), 17);

  std::string log = dir.read("950615RZ.TXT");
  std::string block = kOpening + "1995-06-15 14:03:27\r\n";
  ASSERT_EQ(log.compare(0, block.size(), block), 0);
  std::size_t second = log.find(block, 1);
  ASSERT_NE(second, std::string::npos);
  // Each race: the opening block, the race line, the mark head, 5 rows and
  // the pick line, and the second one follows the first's pick line.
  EXPECT_EQ(log.substr(0, second), log.substr(second));
  EXPECT_EQ(log.substr(second - 2, 4), "\r\n\r\n");
}

TEST_F(MainFlowTest, ClosingQuestionShowsNoRefusedKey) {
  frontend.type("nn");
  smallRace();
  frontend.type("x");
  runToEnd();
  EXPECT_EQ(row(11), at(5, "他のレースを予想しますか？(Y/N)"));
  EXPECT_EQ(screen().cursorRow(), 12);
}

TEST_F(MainFlowTest, BreakDuringALineKeepsTheLog) {
  frontend.type("n").type("y").type(" ").type("nn").type("1").key(WayOut::Break);
  EXPECT_EQ(run(), RunOutcome::Broken);
  EXPECT_EQ(row(13), at(10, "出走頭数を入力して下さい(5〜18)? 1*Break*"));
  EXPECT_EQ(dir.read("950615RZ.TXT"), kOpening + "1995-06-15 14:03:27\r\n");
}

TEST_F(MainFlowTest, BreakDuringAKeyWaitAfterTheRaceLine) {
  frontend.type("n").type("y").type(" ").type("nn").line("5").line("0").line("1").line("5");
  frontend.line("5").line("2").line("4").type("4").key(WayOut::Break);
  EXPECT_EQ(run(), RunOutcome::Broken);
  // The break shows where the cursor stood: after the weight's first digit
  // the cursor is at column 1 of the next row.
  EXPECT_EQ(row(4), at(11, "1   4*"));
  EXPECT_EQ(row(5), pad("*Break*   2"));
  EXPECT_EQ(dir.read("950615RZ.TXT"),
            kOpening + "1995-06-15 14:03:27\r\n" +
                SJ("小倉競馬場 第 1 R ﾚｰｽ条件：障害戦  ｺｰｽ：ダート2500m以上  馬場：不良") + "\r\n");
}
