/*
 * Plays scripted keys through the whole set-up dialogue and checks the resulting race state, the
 * rows on the screen, the background plane and the log. Most tests fill an answer set and run to
 * the end; the row tests let the script run out instead, which stops the dialogue at a waiting
 * question with its screen intact. The console is shared by the runs within a test, so a test that
 * compares rows after an earlier run clears it first.
 */
#include "flow/race_setup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/race_header.h"
#include "machine/sjis.h"
#include "test_support/race_fixture.h"
#include "test_support/text_screen_peer.h"

namespace {

// The answers of one set-up, as typed lines (the marks are single keys).
struct Answers {
  const char* paperMarks = "n";
  const char* ownMarks = "n";
  // A list holds the successive answers to one question: refused ones first, then the one that is
  // accepted.
  std::vector<const char*> runnerCount{"9"};
  std::vector<const char*> racecourse{"1"};
  std::vector<const char*> raceNumber{"11"};
  std::vector<const char*> raceClass{"4"};
  std::vector<const char*> distance{"3"};
  std::vector<const char*> surface{"1"};
  std::vector<const char*> going{"1"};
};

struct RaceSetupTest : RaceFixture {
  void script(const Answers& a) {
    frontend.type(a.paperMarks).type(a.ownMarks);
    // The script is a single stream of keys, so this order must match the order in which setUpRace
    // asks. A new question needs its place here too.
    for (const auto* lines : {&a.runnerCount, &a.racecourse, &a.raceNumber, &a.raceClass,
                              &a.distance, &a.surface, &a.going})
      for (const char* l : *lines) frontend.line(l);
  }
  // A new race's state; the console is left as it is.
  void restart() {
    // This also resets the background colour and the log switch, so a test that needs its own
    // values sets them after the call.
    state.race = RaceConditions{};
    state.table = RunnerTable{};
    state.input = FieldInputMode{};
  }
  void setUp(const Answers& a) {
    restart();
    script(a);
    setUpRace(run);
    // No keys left proves that each answer was used where it was meant. Had a value been accepted
    // too early, the answers after it would have shifted and some would remain; had one too many
    // been refused, the script would have run out and thrown.
    EXPECT_EQ(frontend.keysLeft(), 0u);
  }
};

TEST_F(RaceSetupTest, FractionalRunnerCountIsKeptAndSizesTheTable) {
  Answers a;
  // 4 and 19 lie outside 5 to 18 and are asked again; 5.5 is inside and is kept without rounding.
  a.runnerCount = {"4", "19", "5.5"};
  setUp(a);
  EXPECT_EQ(state.race.runnerCount, 5.5f);
  // Fatal on failure, because the lines below index entries up to 6.
  ASSERT_EQ(state.table.size(), 7u);  // entries 0 to 6
  for (std::size_t i = 1; i <= 5; ++i) {
    EXPECT_EQ(state.table.horseNumber[i], static_cast<float>(i));
    EXPECT_EQ(state.table.rank[i], static_cast<float>(i));
    EXPECT_EQ(state.table.jockey[i], 1);
    EXPECT_EQ(state.table.mark[i], "");
  }
  EXPECT_EQ(state.table.horseNumber[6], 0);  // no horse 6
  EXPECT_EQ(bannerRow(state.race), 10);
  EXPECT_EQ(promptRow(state.race), 10);
}

TEST_F(RaceSetupTest, MenuAnswersBecomeCodes) {
  struct Case {
    std::vector<const char*> racecourse;
    // A number outside 0 to 9 is refused, so 10, -1 and 9.5 need a further answer. An empty line
    // and "abc" count as 0, which is in range here and means kokura. Accepted fractions are
    // rounded to a key, a half going to the even one: 8.5 gives 8, hakodate.
    Racecourse expected;
  } racecourses[] = {{{"0"}, Racecourse::kokura},      {{"9"}, Racecourse::niigata},
                     {{"10", "1"}, Racecourse::fuchu}, {{"0.4"}, Racecourse::kokura},
                     {{"8.5"}, Racecourse::hakodate},  {{""}, Racecourse::kokura},
                     {{"abc"}, Racecourse::kokura},    {{"-1", "9.5", "2"}, Racecourse::nakayama}};
  for (const Case& c : racecourses) {
    Answers a;
    a.racecourse = c.racecourse;
    setUp(a);
    EXPECT_EQ(state.race.racecourse, c.expected) << c.racecourse.back();
  }

  Answers a;
  // These menus start at 1, so an empty line or "abc", counting as 0, is refused here. The halves
  // again go to the even key: 4.5 becomes 4, while 1.5 and 2.5 both become 2.
  a.raceClass = {"0", "6", "", "4.5"};
  a.distance = {"0", "abc", "1.5"};
  a.surface = {"3", "1.5"};
  a.going = {"0", "5", "2.5"};
  setUp(a);
  EXPECT_EQ(state.race.raceClass, RaceClass::open);
  EXPECT_EQ(state.race.distanceClass, DistanceClass::from1400To1600m);
  EXPECT_EQ(state.race.surface, Surface::dirt);
  EXPECT_EQ(state.race.going, Going::slightlyHeavy);

  // Together with 4.5 above this pins the tie rule: 1.5 goes up to 2 where 4.5 went down to 4.
  a.raceClass = {"1.5"};
  setUp(a);
  EXPECT_EQ(state.race.raceClass, RaceClass::upTo9Million);
}

TEST_F(RaceSetupTest, MarkQuestionsSetTheirChoices) {
  struct Case {
    const char* paper;
    const char* own;
    bool usePaper, useOwn;
  } cases[] = {{"y", "n", true, false},
               {"N", "Y", false, true},
               {"Y", "y", true, true},
               {"n", "N", false, false}};
  for (const Case& c : cases) {
    Answers a;
    a.paperMarks = c.paper;
    a.ownMarks = c.own;
    setUp(a);
    EXPECT_EQ(state.race.usePaperMarks, c.usePaper);
    EXPECT_EQ(state.race.useOwnMarks, c.useOwn);
  }
}

TEST_F(RaceSetupTest, RaceNumberIsKeptWithItsFraction) {
  Answers a;
  // 0 and 13 are refused. Unlike a menu answer, 2.5 is not rounded, and the header prints it with
  // its fraction.
  a.raceNumber = {"0", "13", "2.5"};
  setUp(a);
  EXPECT_EQ(state.race.raceNumber, 2.5f);
  EXPECT_EQ(row(2), at(2, "府中競馬場 第 2.5 R ﾚｰｽ条件：オープン戦  ｺｰｽ：芝1700〜2000m  馬場：良"));
}

TEST_F(RaceSetupTest, QuestionsStandAtTheirRows) {
  // The set-up as far as the runner count.
  frontend.type("y").type("x").type("n").line("4");
  EXPECT_THROW(setUpRace(run), ScriptEnded);
  EXPECT_EQ(row(9), at(10, "競馬新聞の予想を入力しますか(Y/N)？y"));
  EXPECT_EQ(row(11), at(10, "あなたの予想を入力しますか(Y/N)？n"));
  EXPECT_EQ(row(13), at(10, "出走頭数を入力して下さい(5〜18)? "));

  // As far as the racecourse question.
  restart();
  // The set-up does not clear the screen before its first question, so rows of the run above would
  // otherwise remain.
  console.clearScreen();
  // The first 12 is the runner count; the second is above 9 and refused, so the racecourse
  // question is waiting again.
  frontend.type("n").type("n").line("12").line("12");
  EXPECT_THROW(setUpRace(run), ScriptEnded);
  const char* racecourseRows[] = {"競馬場は？(地方はｺｰｽの回り方で中京か新潟を選んで下さい)",
                                  "府中競馬場　----- [ 1 ]",
                                  "中山競馬場　----- [ 2 ]",
                                  "阪神競馬場　----- [ 3 ]",
                                  "京都競馬場　----- [ 4 ]",
                                  "福島競馬場　----- [ 5 ]",
                                  "中京競馬場　----- [ 6 ]",
                                  "札幌競馬場　----- [ 7 ]",
                                  "函館競馬場　----- [ 8 ]",
                                  "新潟競馬場　----- [ 9 ]",
                                  "小倉競馬場  ----- [ 0 ]  1 〜 0 ? "};
  for (int r = 9; r <= 19; ++r) EXPECT_EQ(row(r), at(10, racecourseRows[r - 9])) << r;
  EXPECT_EQ(row(20), pad(""));
  EXPECT_EQ(state.table.size(), 13u);  // created before the racecourse is asked

  // As far as the race class.
  restart();
  console.clearScreen();
  frontend.type("n").type("n").line("12").line("3").line("7");
  EXPECT_THROW(setUpRace(run), ScriptEnded);
  EXPECT_EQ(row(9), at(10, "レース番号を入力して下さい(1〜12)? 7"));
  EXPECT_EQ(row(10), pad(""));
  const char* classRows[] = {
      "データ入力するレースの条件は？", "新馬・未勝利戦  ----- [ 1 ]",
      "500万〜900万下  ----- [ 2 ]",    "1500万下        ----- [ 3 ]",
      "オープン戦      ----- [ 4 ]",    "障害戦          ----- [ 5 ]  1 〜 5 ? "};
  for (int r = 11; r <= 16; ++r) EXPECT_EQ(row(r), at(10, classRows[r - 11])) << r;
  // The racecourse menu reached down to row 19, so blank rows here show that it was cleared before
  // this screen.
  for (int r = 17; r <= 20; ++r) EXPECT_EQ(row(r), pad("")) << r;

  // As far as the going: distance, surface and going share the screen.
  restart();
  console.clearScreen();
  frontend.type("n").type("n").line("12").line("3").line("7").line("2").line("5").line("2");
  EXPECT_THROW(setUpRace(run), ScriptEnded);
  const char* courseRows[] = {"データ入力するレースの距離は？",
                              "1200m以下       ----- [ 1 ]",
                              "1400〜1600m     ----- [ 2 ]",
                              "1700〜2000m     ----- [ 3 ]",
                              "2100〜2400m     ----- [ 4 ]",
                              "2500m以上       ----- [ 5 ]  1 〜 5 ? 5",
                              "",
                              "コースは、芝(1),ダート(2)？",
                              "数字で入力して下さい  1 OR 2 ? 2",
                              "",
                              "馬場状態は、良(1),稍重(2),重(3),不良(4)？",
                              "数字で入力して下さい  1 〜 4 ? "};
  for (int r = 9; r <= 20; ++r)
    EXPECT_EQ(row(r), *courseRows[r - 9] ? at(10, courseRows[r - 9]) : pad("")) << r;
  EXPECT_EQ(screen().cursorRow(), 20);
  // Start column 10, the lead's 22 columns (ten double-width characters and two spaces), the
  // prompt's 7, and 2 for "? ": column 41.
  EXPECT_EQ(screen().cursorColumn(), 10 + 22 + 7 + 2);
}

TEST_F(RaceSetupTest, EntryScreenShowsTitleAndHeaderOnTheBackground) {
  // The backgrounds of the normal and the liquid-crystal display.
  for (int background : {9, 5}) {
    console.clearScreen();
    // Leaves text where the start-up title stands, above the dialogue rows, so the blank rows
    // checked below prove that the entry screen clears it.
    for (int r = 4; r <= 7; ++r) {
      console.placeCursor(r, 20);
      console.printText("title of the start-up");
    }
    restart();
    // Set after restart, which would reset it; for the same reason the steps of setUp are written
    // out here.
    state.race.backgroundColour = background;
    Answers a;
    a.racecourse = {"0"};
    a.raceNumber = {"1"};
    a.raceClass = {"5"};
    a.distance = {"5"};
    a.surface = {"2"};
    a.going = {"4"};
    script(a);
    setUpRace(run);
    EXPECT_EQ(row(1), at(12, "トリヴェン Ver. 3.0"));
    EXPECT_EQ(row(2), at(2, "小倉競馬場 第 1 R ﾚｰｽ条件：障害戦  ｺｰｽ：ダート2500m以上  馬場：不良"));
    for (int r = 3; r <= 25; ++r) EXPECT_EQ(row(r), pad("")) << r;
    EXPECT_EQ(screen().cell(1, 12).colour, 3);
    // The title is 19 columns wide from column 12, so 30 is its last cell; likewise 68 is the last
    // of the header's 67 columns from column 2.
    EXPECT_EQ(screen().cell(1, 30).colour, 3);
    EXPECT_EQ(screen().cell(2, 2).colour, 6);
    EXPECT_EQ(screen().cell(2, 68).colour, 6);
    EXPECT_EQ(TextScreenPeer::colour(screen()), 6);  // the table follows in the header's colour
    EXPECT_EQ(screen().cursorRow(), 3);
    // Differing pixels are counted so that a wrong background gives one failure, not one for each
    // pixel.
    int otherPixels = 0;
    for (int y = 0; y < kPlaneHeight; ++y)
      for (int x = 0; x < kPlaneWidth; ++x)
        otherPixels += machine.plane().pixel(x, y) != static_cast<int>(background);
    EXPECT_EQ(otherPixels, 0) << background;
  }
}

TEST(RaceHeader, LinesOfTheTwoExamples) {
  struct Line : Printer {
    std::string text;
    void put(std::string_view t) override { text += t; }
    // The bar makes the line end visible, so the expected texts also prove that the header ends
    // its line once, at the very end.
    void endLine() override { text += "|"; }
  };
  RaceConditions fuchu;
  fuchu.racecourse = Racecourse::fuchu;
  fuchu.raceNumber = 11;
  fuchu.raceClass = RaceClass::open;
  fuchu.surface = Surface::turf;
  fuchu.distanceClass = DistanceClass::from1700To2000m;
  fuchu.going = Going::good;
  RaceConditions kokura;
  kokura.racecourse = Racecourse::kokura;
  kokura.raceNumber = 1;
  kokura.raceClass = RaceClass::steeplechase;
  kokura.surface = Surface::dirt;
  kokura.distanceClass = DistanceClass::from2500m;
  kokura.going = Going::bad;
  Line a, b;
  printRaceHeader(a, fuchu);
  printRaceHeader(b, kokura);
  EXPECT_EQ(sjis::toUtf8(a.text),
            "府中競馬場 第 11 R ﾚｰｽ条件：オープン戦  ｺｰｽ：芝1700〜2000m  馬場：良|");
  EXPECT_EQ(sjis::toUtf8(b.text),
            "小倉競馬場 第 1 R ﾚｰｽ条件：障害戦  ｺｰｽ：ダート2500m以上  馬場：不良|");
}

TEST_F(RaceSetupTest, HeaderLineGoesToTheLogWhenItIsOn) {
  char dirTemplate[] = "/tmp/triven-setup-XXXXXX";
  const std::filesystem::path dir = mkdtemp(dirTemplate);
  const std::filesystem::path log = dir / "950615RZ.TXT";
  // The file is opened in both rounds, so only the switch decides whether the header is written.
  // The single line expected below shows that the second round added nothing and that reopening
  // kept the first round's line.
  for (bool enabled : {true, false}) {
    restart();
    state.race.logEnabled = enabled;
    run.log.file.open(log.string());
    script(Answers{});
    setUpRace(run);
    run.log.file.close();
  }
  // Read as binary, so the "\r\n" is compared byte for byte.
  std::ifstream in(log, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str(),
            SJ("府中競馬場 第 11 R ﾚｰｽ条件：オープン戦  ｺｰｽ：芝1700〜2000m  馬場：良") + "\r\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
