/*
 * Runs the program as a loop of races. Each pass asks the start-up questions, then hands one
 * shared run to set-up, data entry, correction and prediction, and the closing question chooses
 * between another pass and the return. A way out taken during a pass arrives as an exception and
 * becomes the outcome; other exceptions go on to the caller.
 */
#include "flow/main_flow.h"

#include <cstdio>

#include "console/dialogue.h"
#include "editor/correction_question.h"
#include "flow/race_setup.h"
#include "flow/version_line.h"
#include "machine/palette.h"
#include "machine/sjis.h"
#include "prediction/result_screen.h"
#include "race/run.h"
#include "race/table_layout.h"
#include "runners/data_entry.h"

namespace {

enum class Next { AnotherRace, End };

void showTitle(Console& c) {
  const std::string* lines[] = {&SJ("- - - - - - - - - - - - - -"), &SJ(" トリヴェン Ver.3.0"),
                                &SJ("                     '95/06"),
                                &SJ("- - - - - - - - - - - - - -")};
  int row = 4;
  for (const std::string* line : lines) {
    c.placeCursor(row++, 20);
    c.printLine(*line);
  }
}

void openLog(ProgramRun& run) {
  Console& c = run.console;
  Printer& log = run.log.printer;
  // The clock is read once, so the file name and the block's date line agree even around midnight.
  DateTime now = c.now();
  std::string name = logFileName(now);
  c.placeCursor(14, 20);
  c.printText(name);
  c.printLine(SJ(" をカレントディレクトリに作成します。"));
  run.log.file.open(name);
  // The empty line sets this block apart from an earlier race's in the same day's file.
  log.printLine("");
  log.printLine(versionLine());
  log.printLine(now.dateText() + " " + now.timeText());
  c.placeCursor(16, 20);
  c.printText(SJ("何かキーを押してください。"));
  c.readKey();
}

void startUp(ProgramRun& run) {
  Console& c = run.console;
  RaceConditions& race = run.state.race;
  c.clearScreen();
  c.prepareScreen();
  showTitle(c);
  // The normal colours go in first; a yes to the liquid-crystal question replaces both.
  race.backgroundColour = colours::kBackground;
  race.titleColour = colours::kEditorTitle;
  if (isYes(askYesNo(c, 9, 20, SJ("液晶で表示しますか？(Y/N)")))) {
    race.backgroundColour = colours::kLcdBackground;
    race.titleColour = colours::kLcdEditorTitle;
  }
  race.logEnabled = isYes(askYesNo(c, 11, 20, SJ("ファイルを作成しますか？(Y/N)")));
  if (race.logEnabled) openLog(run);
  clearDialogueArea(c);
}

Next askAnotherRace(Console& c, const RaceConditions& race) {
  int row = closingRow(race);
  Key answer;
  // A fresh Key is neither yes nor no, so the question is shown at least once. Each refused key
  // blanks the row and asks again, leaving no trace of the key.
  while (!isYes(answer) && !isNo(answer)) {
    c.placeCursor(row, 1);
    c.printLine(blanks(kRowBlanks));
    c.placeCursor(row, 5);
    c.printLine(SJ("他のレースを予想しますか？(Y/N)"));
    // The line has ended: the question is not on the cursor's row.
    Asking asking;
    asking.questionRow = row;
    c.setAsking(asking);
    answer = c.readKey();
  }
  // Withdraws the question, so that later reads are not taken as answers to it.
  c.setAsking({});
  return isYes(answer) ? Next::AnotherRace : Next::End;
}

void finish(Console& c, const RaceConditions& race) {
  int row = closingRow(race);
  c.placeCursor(row, 1);
  c.printLine(blanks(kRowBlanks));
  c.placeCursor(row, 5);
  c.printText(SJ("終了しました"));
}

}  // namespace

std::string logFileName(const DateTime& date) {
  std::string d = date.dateText();  // yyyy-mm-dd
  // The day is cut from the end: 1995-06-15 gives 95, 06 and 15, hence 950615RZ.TXT.
  return d.substr(2, 2) + d.substr(5, 2) + d.substr(d.size() - 2) + "RZ.TXT";
}

RunOutcome runMainFlow(Console& console, const RaceObserver& onPrediction) {
  for (;;) {
    // Each race starts from a fresh state; only the log file keeps anything.
    ProgramRun run(console);
    RaceState& s = run.state;
    try {
      startUp(run);
      setUpRace(run);
      enterRunnerData(console, s);
      askCorrection(console, s);
      runPrediction(run);
      if (onPrediction) onPrediction(s);
      Next next = askAnotherRace(console, s.race);
      if (next == Next::End) finish(console, s.race);
      // Closed before either path goes on, as the next race may open the same file.
      run.log.file.close();
      if (next == Next::End) return RunOutcome::Finished;
    } catch (const WayOutTaken& out) {
      // Printed where the cursor stands, so it can follow a half-typed answer, as in "1*Break*".
      if (out.way == WayOut::Break) console.printText("*Break*");
      run.log.file.close();
      switch (out.way) {
        case WayOut::Break:
          return RunOutcome::Broken;
        case WayOut::HangUp:
          return RunOutcome::HungUp;
        case WayOut::EndRequested:
          return RunOutcome::EndRequested;
      }
      return RunOutcome::EndRequested;
    }
  }
}
