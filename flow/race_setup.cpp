#include "flow/race_setup.h"

#include <algorithm>
#include <span>
#include <string>

#include "console/dialogue.h"
#include "console/values.h"
#include "flow/race_header.h"
#include "flow/version_line.h"
#include "machine/palette.h"
#include "machine/sjis.h"
#include "race/race_codes.h"
#include "race/table_layout.h"

namespace {

// The question of a code table at (row, kQuestionColumn): its range runs from the least
// to the greatest menu key, and the answer, made whole, is one of the keys.
template <class Facts>
auto askCode(Console& c, int row, std::string_view lead, std::string_view prompt,
             std::span<const Facts> rows) {
  int low = rows.front().menuKey;
  int high = low;
  for (const Facts& f : rows) {
    low = std::min(low, f.menuKey);
    high = std::max(high, f.menuKey);
  }
  const std::string answer = askInRange(c, row, kQuestionColumn, lead, prompt,
                                        static_cast<float>(low), static_cast<float>(high));
  const int key = roundToWhole(numericValue(answer));
  for (const Facts& f : rows)
    if (f.menuKey == key) return f.code;
  return decltype(rows.front().code){};
}

// A menu: the title at (titleRow, kQuestionColumn), each row's line below it but the
// last, whose line leads the question on the row after them.
template <class Facts>
auto askMenu(Console& c, int titleRow, const std::string& title, std::span<const Facts> rows,
             std::string_view prompt) {
  c.placeCursor(titleRow, kQuestionColumn);
  c.printLine(title);
  int row = titleRow + 1;
  for (const Facts& f : rows.first(rows.size() - 1)) {
    c.placeCursor(row++, kQuestionColumn);
    c.printLine(f.menuLine);
  }
  return askCode(c, row, rows.back().menuLine + "  ", prompt, rows);
}

// A question that names its choices with their keys: "芝(1),ダート(2)".
template <class Facts>
std::string namedChoices(std::span<const Facts> rows) {
  std::string text;
  for (const Facts& f : rows) {
    if (!text.empty()) text += ",";
    text += f.name + "(" + std::to_string(f.menuKey) + ")";
  }
  return text;
}

void askMarks(Console& c, RaceConditions& race) {
  race.usePaperMarks =
      isYes(askYesNo(c, 9, kQuestionColumn, SJ("競馬新聞の予想を入力しますか(Y/N)？")));
  race.useOwnMarks =
      isYes(askYesNo(c, 11, kQuestionColumn, SJ("あなたの予想を入力しますか(Y/N)？")));
}

void askRunnerCount(Console& c, RaceState& s) {
  std::string answer =
      askInRange(c, 13, kQuestionColumn, "", SJ("出走頭数を入力して下さい(5〜18)"), 5, 18);
  s.race.runnerCount = numericValue(answer);
  // The table exists from here on, before any other condition is asked.
  s.table = createRunnerTable(s.race.runnerCount);
}

// Key 0 is 小倉, and so is an answer that is no number.
void askRacecourse(Console& c, RaceConditions& race) {
  race.racecourse = askMenu(c, 9, SJ("競馬場は？(地方はｺｰｽの回り方で中京か新潟を選んで下さい)"),
                            racecourses(), SJ("1 〜 0 "));
}

void askRaceClass(Console& c, RaceConditions& race) {
  race.raceNumber =
      askNumberInRange(c, 9, kQuestionColumn, SJ("レース番号を入力して下さい(1〜12)"), 1, 12);
  race.raceClass =
      askMenu(c, 11, SJ("データ入力するレースの条件は？"), raceClasses(), SJ("1 〜 5 "));
}

// Distance, surface and going share one screen.
void askCourse(Console& c, RaceConditions& race) {
  race.distanceClass =
      askMenu(c, 9, SJ("データ入力するレースの距離は？"), distanceClasses(), SJ("1 〜 5 "));

  c.placeCursor(16, kQuestionColumn);
  c.printLine(SJ("コースは、") + namedChoices(surfaces()) + SJ("？"));
  race.surface = askCode(c, 17, SJ("数字で入力して下さい  "), SJ("1 OR 2 "), surfaces());

  c.placeCursor(19, kQuestionColumn);
  c.printLine(SJ("馬場状態は、") + namedChoices(goings()) + SJ("？"));
  race.going = askCode(c, 20, SJ("数字で入力して下さい  "), SJ("1 〜 4 "), goings());
}

// The entry screen: background, title and race header line; the colour stays
// the table's for the table that follows.
void showEntryScreen(ProgramRun& run) {
  Console& c = run.console;
  const RaceConditions& race = run.state.race;
  c.clearScreen();
  c.fillRegion(0, 0, race.backgroundColour);
  c.setColour(colours::kBanner);
  c.placeCursor(1, 12);
  c.printLine(versionLine());
  c.setColour(colours::kTable);
  c.placeCursor(2, 2);
  printRaceHeader(c, race);
  if (run.logging()) printRaceHeader(run.log.printer, race);
}

}  // namespace

void setUpRace(ProgramRun& run) {
  Console& c = run.console;
  RaceState& s = run.state;
  askMarks(c, s.race);
  askRunnerCount(c, s);
  clearDialogueArea(c);
  askRacecourse(c, s.race);
  clearDialogueArea(c);
  askRaceClass(c, s.race);
  clearDialogueArea(c);
  askCourse(c, s.race);
  showEntryScreen(run);
}
