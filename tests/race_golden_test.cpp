// Whole races from the title to the end, one per table layout: the scripted
// keys of every question and cell, the whole final screen and the whole log.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "flow/main_flow.h"
#include "machine/sjis.h"
#include "race/run.h"
#include "test_support/screen_fixture.h"
#include "test_support/work_directory.h"

namespace {

using Screen = std::array<std::string, kScreenRows + 1>;  // rows 1 to 25

using screen_text::rowOf;

struct RaceGoldenTest : ScreenFixture {
  WorkDirectory dir;
  std::vector<Screen> atPicks;  // the whole screen each time the picks are shown

  RunOutcome run() {
    return runMainFlow(console, [this](const RaceState&) { atPicks.push_back(wholeScreen()); });
  }
  Screen wholeScreen() const {
    Screen s;
    for (int r = 1; r <= kScreenRows; ++r) s[static_cast<std::size_t>(r)] = row(r);
    return s;
  }
  void expectScreen(const Screen& actual, const Screen& expected, const char* what) {
    for (int r = 1; r <= kScreenRows; ++r)
      EXPECT_EQ(actual[static_cast<std::size_t>(r)], expected[static_cast<std::size_t>(r)])
          << what << ", row " << r;
  }
  // The start-up answers: normal colours, the log as asked, a key to go on.
  void startUp(bool log) {
    frontend.type("n");
    frontend.type(log ? "y" : "n");
    if (log) frontend.type("x");
  }
};

// The same screen as an empty one with these rows set.
Screen screenWith(const std::vector<std::pair<int, std::string>>& rows) {
  Screen s;
  for (int r = 1; r <= kScreenRows; ++r) s[static_cast<std::size_t>(r)] = ScreenFixture::pad("");
  for (const auto& [r, text] : rows) s[static_cast<std::size_t>(r)] = text;
  return s;
}

const std::string kTitle = std::string(11, ' ') + "トリヴェン Ver. 3.0";
const std::string kOpening = "\r\n" + SJ("トリヴェン Ver. 3.0") + "\r\n1995-06-15 14:03:27\r\n";

TEST_F(RaceGoldenTest, RegularRaceOfSixRunners) {
  startUp(true);
  // No marks of either kind; 6 runners at Fuchu, race 11, class 3, 1700 to
  // 2000 m, turf, good going.
  frontend.type("n").type("n").line("6").line("1").line("11").line("3").line("3").line("1").line(
      "1");
  frontend.type("555257545856");  // weights
  frontend.type("bacbdb");        // course aptitude
  frontend.type("cabadb");        // distance aptitude
  frontend.type("cbedcb");        // running style
  frontend.type("dacbeb");        // top-two rate
  frontend.type("aabcdb");        // jockey
  frontend.type("cabadc");        // training
  frontend.type("n");             // no correction
  frontend.type("n");             // no other race
  EXPECT_EQ(run(), RunOutcome::Finished);
  EXPECT_EQ(frontend.keysLeft(), 0u);

  // Horse 1 is the worked example, 14.15 / 19.9; horse 2 (stalker, all A)
  // 18.9 / 19.9; horse 3 (versatile) 14.65 / 19.7; horse 4 (deep closer)
  // 16.6 / 20.1; horse 5 9.2 / 19.9; horse 6 (stalker) 15.0 / 19.9. No pace
  // rule: no front-runner, two stalkers. Places: 2, 4, 6, 3, 1, 5; the first
  // leads the third by more than 1.1, so the outsiders are second-fourth
  // and first-fourth.
  const std::string head = " 斤量  ｺｰｽ   距離  脚質  戦績  騎手  調教  新聞  貴方        Comp";
  auto runner = [](const char* n, const char* w, const char* course, const char* dist,
                   const char* style, const char* rate, const char* jockey, const char* training,
                   const char* mark) {
    return rowOf({{10, n},
                  {15, w},
                  {22, course},
                  {28, dist},
                  {32, style},
                  {37, rate},
                  {46, jockey},
                  {51, training},
                  {57, "--"},
                  {63, "--"},
                  {75, mark}});
  };
  const Screen expected = screenWith({
      {1, pad(kTitle)},
      {2, pad(" 府中競馬場 第 11 R ﾚｰｽ条件：1500万下  ｺｰｽ：芝1700〜2000m  馬場：良")},
      {3, pad("        馬番" + head)},
      {4, runner(" 1", "55", "B", "C", "差し", "2割上", "A", "→", "△")},
      {5, runner(" 2", "52", "A", "A", "先行", "5割上", "A", "↑", "◎")},
      {6, runner(" 3", "57", "C", "B", "自在", "3割上", "B", "／", "△")},
      {7, runner(" 4", "54", "B", "A", "追込", "4割上", "C", "↑", "○")},
      {8, runner(" 5", "58", "D", "D", "差し", "2割未", "D", "＼", "")},
      {9, runner(" 6", "56", "B", "B", "先行", "4割上", "B", "→", "▲")},
      {11, pad("本命 2 - 4  ｜対抗 2 - 6    4 - 6  ｜穴 3 - 4    2 - 3 ")},
      {12, pad("    終了しました")},
  });
  expectScreen(wholeScreen(), expected, "final screen");

  // 1 + 1 + 1 + 1 + 1 + 6 + 1 = 12 lines.
  const std::string log =
      kOpening + SJ("府中競馬場 第 11 R ﾚｰｽ条件：1500万下  ｺｰｽ：芝1700〜2000m  馬場：良\r\n") +
      SJ("馬番  Comp予想\r\n") + SJ(" 1       △\r\n") + SJ(" 2       ◎\r\n") +
      SJ(" 3       △\r\n") + SJ(" 4       ○\r\n") + " 5         \r\n" + SJ(" 6       ▲\r\n") +
      SJ("本命 2 - 4 　対抗 2 - 6    4 - 6 　穴 3 - 4    2 - 3 \r\n");
  EXPECT_EQ(dir.read("950615RZ.TXT"), log);
}

// The steeplechase of the two tests below: 12 runners at Kokura (menu key
// 0), race 12, 2500 m or more, turf, slightly heavy; the user's own marks.
void typeSteeplechase(ScriptedFrontend& f) {
  f.type("n").type("y").line("12").line("0").line("12").line("5").line("5").line("1").line("2");
  f.type("605258535557546156505955");  // weights
  f.type("BACABBACBACB");              // jumping
  f.type("CADBBCAEBACC");              // top-two rate
  f.type("CADABBBECACB");              // jockey
  f.type("CBDABCAEBBDB");              // training
  f.type("EBEACDBECADD");              // own marks
  f.type("BACBBACCBABC");              // heavy going
  f.type("n");
}

// Every runner is versatile and no class or heavy-dirt term applies, so the
// sums order the field: horse 10 16.6, 4 16.25, 2 16.1, 7 15.2, 5 13.65,
// 9 13.1, 6 12.55, 12 12.35, 1 11.0, 11 10.25, 3 8.5, 8 6.75. The first
// leads the third by less than 1.1: the outsiders of the large field by
// default (third-seventh, fourth-sixth, fourth-fifth).
Screen steeplechaseScreen() {
  auto runner = [](const char* n, const char* w, const char* jump, const char* rate,
                   const char* jockey, const char* training, const char* own, const char* heavy,
                   const char* mark) {
    return rowOf({{10, n},
                  {15, w},
                  {22, jump},
                  {25, rate},
                  {34, jockey},
                  {39, training},
                  {45, "--"},
                  {51, own},
                  {58, heavy},
                  {75, mark}});
  };
  return screenWith({
      {1, ScreenFixture::pad(kTitle)},
      {2, ScreenFixture::pad(" 小倉競馬場 第 12 R ﾚｰｽ条件：障害戦  ｺｰｽ：芝2500m以上  馬場：稍重")},
      {3, ScreenFixture::pad(
              "        馬番 斤量  飛越  戦績  騎手  調教  新聞  貴方   重               Comp")},
      {4, runner(" 1", "60", "B", "3割上", "C", "→", "…", "B", "")},
      {5, runner(" 2", "52", "A", "5割上", "A", "／", "○", "A", "▲")},
      {6, runner(" 3", "58", "C", "2割上", "D", "＼", "…", "C", "")},
      {7, runner(" 4", "53", "A", "4割上", "A", "↑", "◎", "B", "○")},
      {8, runner(" 5", "55", "B", "4割上", "B", "／", "▲", "B", "△")},
      {9, runner(" 6", "57", "B", "3割上", "B", "→", "△", "A", "△")},
      {10, runner(" 7", "54", "A", "5割上", "B", "↑", "○", "C", "△")},
      {11, runner(" 8", "61", "C", "2割未", "E", "↓", "…", "C", "")},
      {12, runner(" 9", "56", "B", "4割上", "C", "／", "▲", "B", "△")},
      {13, runner("10", "50", "A", "5割上", "A", "／", "◎", "A", "◎")},
      {14, runner("11", "59", "C", "3割上", "C", "＼", "△", "B", "")},
      {15, runner("12", "55", "B", "3割上", "B", "／", "△", "C", "")},
      {17, ScreenFixture::pad(
               "    本命 4 - 10  ｜対抗 2 - 10    2 - 4  ｜穴 2 - 6    7 - 9    5 - 7 ")},
      {18, ScreenFixture::pad("    終了しました")},
  });
}

const std::string kSteeplechaseLog =
    SJ("小倉競馬場 第 12 R ﾚｰｽ条件：障害戦  ｺｰｽ：芝2500m以上  馬場：稍重\r\n") +
    SJ("馬番  Comp予想\r\n") + " 1         \r\n" + SJ(" 2       ▲\r\n") + " 3         \r\n" +
    SJ(" 4       ○\r\n") + SJ(" 5       △\r\n") + SJ(" 6       △\r\n") + SJ(" 7       △\r\n") +
    " 8         \r\n" + SJ(" 9       △\r\n") + SJ("10       ◎\r\n") + "11         \r\n" +
    "12         \r\n" + SJ("本命 4 - 10 　対抗 2 - 10    2 - 4 　穴 2 - 6    7 - 9    5 - 7 \r\n");

TEST_F(RaceGoldenTest, MaidenRaceThenSteeplechaseInOneFile) {
  startUp(true);
  // Both kinds of marks; 8 runners at Fukushima, race 3, class 1, 1200 m or
  // less, dirt, heavy going.
  frontend.type("y").type("y").line("8").line("5").line("3").line("1").line("1").line("2").line(
      "3");
  frontend.type("5550535751545652");  // weights
  frontend.type("ABACBBCA");          // pedigree
  frontend.type("ACBDABCC");          // distance aptitude
  frontend.type("ACBDBCDA");          // jockey
  frontend.type("ACBEBCDB");          // training
  frontend.type("AEBECDED");          // newspaper marks
  frontend.type("BEAEDCDC");          // own marks
  frontend.type("ACBCABBC");          // heavy going
  frontend.type("n");
  frontend.type("y");  // another race
  startUp(true);
  typeSteeplechase(frontend);
  frontend.type("n");
  EXPECT_EQ(run(), RunOutcome::Finished);
  EXPECT_EQ(frontend.keysLeft(), 0u);

  // Both marks weigh 0.4 each, heavy going on dirt 0.6, no class term, all
  // divisors 19.7: horse 1 20.15, 3 17.75, 5 17.05, 8 15.4, 6 14.4, 2 12.1,
  // 7 11.1, 4 8.65. The first leads the second by more than 1.1, so the
  // outsiders are first-fourth and first-sixth.
  auto runner = [](const char* n, const char* w, const char* ped, const char* dist,
                   const char* jockey, const char* training, const char* paper, const char* own,
                   const char* heavy, const char* mark) {
    return rowOf({{10, n},
                  {15, w},
                  {22, ped},
                  {28, dist},
                  {34, jockey},
                  {39, training},
                  {45, paper},
                  {51, own},
                  {58, heavy},
                  {75, mark}});
  };
  const Screen maiden = screenWith({
      {1, pad(kTitle)},
      {2, pad(" 福島競馬場 第 3 R ﾚｰｽ条件：新馬・未勝利戦  ｺｰｽ：ダート1200m以下  馬場：重")},
      {3, pad("        馬番 斤量  血統  距離  騎手  調教  新聞  貴方   重               Comp")},
      {4, runner(" 1", "55", "A", "A", "A", "↑", "◎", "○", "A", "◎")},
      {5, runner(" 2", "50", "B", "C", "C", "→", "…", "…", "C", "")},
      {6, runner(" 3", "53", "A", "B", "B", "／", "○", "◎", "B", "○")},
      {7, runner(" 4", "57", "C", "D", "D", "↓", "…", "…", "C", "")},
      {8, runner(" 5", "51", "B", "A", "B", "／", "▲", "△", "A", "▲")},
      {9, runner(" 6", "54", "B", "B", "C", "→", "△", "▲", "B", "△")},
      {10, runner(" 7", "56", "C", "C", "D", "＼", "…", "△", "B", "")},
      {11, runner(" 8", "52", "A", "C", "A", "／", "△", "▲", "C", "△")},
      {13, pad("本命 1 - 3  ｜対抗 1 - 5    3 - 5  ｜穴 1 - 8    1 - 2 ")},
  });
  ASSERT_EQ(atPicks.size(), 2u);
  expectScreen(atPicks[0], maiden, "maiden race at its picks");
  expectScreen(wholeScreen(), steeplechaseScreen(), "final screen");

  const std::string maidenLog =
      SJ("福島競馬場 第 3 R ﾚｰｽ条件：新馬・未勝利戦  ｺｰｽ：ダート1200m以下  馬場：重\r\n") +
      SJ("馬番  Comp予想\r\n") + SJ(" 1       ◎\r\n") + " 2         \r\n" + SJ(" 3       ○\r\n") +
      " 4         \r\n" + SJ(" 5       ▲\r\n") + SJ(" 6       △\r\n") + " 7         \r\n" +
      SJ(" 8       △\r\n") + SJ("本命 1 - 3 　対抗 1 - 5    3 - 5 　穴 1 - 8    1 - 2 \r\n");
  EXPECT_EQ(dir.read("950615RZ.TXT"), kOpening + maidenLog + kOpening + kSteeplechaseLog);
}

TEST_F(RaceGoldenTest, SteeplechaseWithoutTheLog) {
  startUp(false);
  typeSteeplechase(frontend);
  frontend.type("n");
  EXPECT_EQ(run(), RunOutcome::Finished);
  EXPECT_EQ(frontend.keysLeft(), 0u);
  expectScreen(wholeScreen(), steeplechaseScreen(), "final screen");
  EXPECT_FALSE(dir.exists("950615RZ.TXT"));
}

}  // namespace
