#include "flow/race_setup.h"

#include "console/dialogue.h"
#include "console/values.h"
#include "flow/race_names.h"
#include "machine/sjis.h"

namespace {

// A menu's lines, each at column 10 from `firstRow` down, each ended.
void showMenu(Console& c, int firstRow, std::initializer_list<const std::string*> lines) {
  int row = firstRow;
  for (const std::string* line : lines) {
    c.placeCursor(row++, 10);
    c.printLine(*line);
  }
}

std::int16_t menuCode(const std::string& answer) {
  return static_cast<std::int16_t>(roundToWhole(numericValue(answer)));
}

void askMarks(Program& p) {
  Console& c = p.console;
  p.race.usePaperMarks = 0;
  p.race.useOwnMarks = 0;
  if (isYes(askYesNo(c, 9, 10, SJ("競馬新聞の予想を入力しますか(Y/N)？"))))
    p.race.usePaperMarks = 1;
  if (isYes(askYesNo(c, 11, 10, SJ("あなたの予想を入力しますか(Y/N)？")))) p.race.useOwnMarks = 1;
}

void askRunnerCount(Program& p) {
  std::string answer =
      askInRange(p.console, 13, 10, "", SJ("出走頭数を入力して下さい(5〜18)"), 5, 18, "");
  p.race.runnerCount = numericValue(answer);
  // The table exists from here on, before any other condition is asked.
  p.table = createRunnerTable(p.race.runnerCount);
}

void askRacecourse(Program& p) {
  Console& c = p.console;
  c.placeCursor(9, 10);
  c.printLine(SJ("競馬場は？(地方はｺｰｽの回り方で中京か新潟を選んで下さい)"));
  showMenu(c, 10,
           {&SJ("府中競馬場　----- [ 1 ]"), &SJ("中山競馬場　----- [ 2 ]"),
            &SJ("阪神競馬場　----- [ 3 ]"), &SJ("京都競馬場　----- [ 4 ]"),
            &SJ("福島競馬場　----- [ 5 ]"), &SJ("中京競馬場　----- [ 6 ]"),
            &SJ("札幌競馬場　----- [ 7 ]"), &SJ("函館競馬場　----- [ 8 ]"),
            &SJ("新潟競馬場　----- [ 9 ]")});
  // Key 0 is 小倉, and so is an answer that is no number.
  std::string answer =
      askInRange(c, 19, 10, SJ("小倉競馬場  ----- [ 0 ]  "), SJ("1 〜 0 "), 0, 9, "11");
  p.race.racecourse = menuCode(answer);
  if (p.race.racecourse == 0) p.race.racecourse = 10;
}

void askRaceClass(Program& p) {
  Console& c = p.console;
  p.race.raceNumber = askNumberInRange(c, 9, 10, SJ("レース番号を入力して下さい(1〜12)"), 1, 12);
  c.placeCursor(11, 10);
  c.printLine(SJ("データ入力するレースの条件は？"));
  showMenu(c, 12,
           {&SJ("新馬・未勝利戦  ----- [ 1 ]"), &SJ("500万〜900万下  ----- [ 2 ]"),
            &SJ("1500万下        ----- [ 3 ]"), &SJ("オープン戦      ----- [ 4 ]")});
  p.race.raceClass =
      menuCode(askInRange(c, 16, 10, SJ("障害戦          ----- [ 5 ]  "), SJ("1 〜 5 "), 1, 5, ""));
}

// Distance, surface and going share one screen.
void askCourse(Program& p) {
  Console& c = p.console;
  c.placeCursor(9, 10);
  c.printLine(SJ("データ入力するレースの距離は？"));
  showMenu(c, 10,
           {&SJ("1200m以下       ----- [ 1 ]"), &SJ("1400〜1600m     ----- [ 2 ]"),
            &SJ("1700〜2000m     ----- [ 3 ]"), &SJ("2100〜2400m     ----- [ 4 ]")});
  p.race.distanceClass =
      menuCode(askInRange(c, 14, 10, SJ("2500m以上       ----- [ 5 ]  "), SJ("1 〜 5 "), 1, 5, ""));

  c.placeCursor(16, 10);
  c.printLine(SJ("コースは、芝(1),ダート(2)？"));
  p.race.surface =
      menuCode(askInRange(c, 17, 10, SJ("数字で入力して下さい  "), SJ("1 OR 2 "), 1, 2, ""));

  c.placeCursor(19, 10);
  c.printLine(SJ("馬場状態は、良(1),稍重(2),重(3),不良(4)？"));
  p.race.going =
      menuCode(askInRange(c, 20, 10, SJ("数字で入力して下さい  "), SJ("1 〜 4 "), 1, 4, ""));
}

// The entry screen: background, title and race header line; the colour stays
// 6 for the table that follows.
void showEntryScreen(Program& p) {
  Console& c = p.console;
  c.clearScreen();
  c.fillRegion(0, 0, roundToWhole(p.race.backgroundColour));
  c.setColour(3);
  c.placeCursor(1, 12);
  c.printLine(SJ("トリヴェン Ver. 3.0"));
  c.setColour(6);
  c.placeCursor(2, 2);
  printRaceHeader(c, p.race);
  if (p.logging()) printRaceHeader(p.log, p.race);
}

}  // namespace

void setUpRace(Program& p) {
  askMarks(p);
  askRunnerCount(p);
  clearDialogueArea(p.console);
  askRacecourse(p);
  clearDialogueArea(p.console);
  askRaceClass(p);
  clearDialogueArea(p.console);
  askCourse(p);
  showEntryScreen(p);
}
