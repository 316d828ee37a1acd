/*
 * Runs races one after another until the closing question gets a no or an exception ends the run.
 * Each pass takes a new Program through start-up, set-up, data entry, correction and prediction,
 * and that object carries the race, the table and the log between the steps. Break, hang-up and
 * end requests become outcomes here, while other exceptions go on to the caller.
 */
#include "flow/main_flow.h"

#include <cstdio>

#include "console/dialogue.h"
#include "editor/correction_question.h"
#include "flow/race_setup.h"
#include "machine/sjis.h"
#include "prediction/result_screen.h"
#include "race/program.h"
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

void openLog(Program& p) {
  Console& c = p.console;
  // One clock reading serves both the file name and the time stamp, so the two agree even around
  // midnight.
  DateTime now = c.now();
  std::string name = logFileName(now);
  c.placeCursor(14, 20);
  c.printText(name);
  c.printLine(SJ(" をカレントディレクトリに作成します。"));
  p.logFile.open(name);
  p.log.printLine("");
  p.log.printLine(SJ("トリヴェン Ver. 3.0"));
  p.log.printLine(now.dateText() + " " + now.timeText());
  c.placeCursor(16, 20);
  c.printText(SJ("何かキーを押してください。"));
  c.readKey();
}

void startUp(Program& p) {
  Console& c = p.console;
  c.clearScreen();
  c.prepareScreen();
  showTitle(c);
  p.race.backgroundColour = 9;
  p.race.titleColour = 5;
  if (isYes(askYesNo(c, 9, 20, SJ("液晶で表示しますか？(Y/N)")))) {
    p.race.backgroundColour = 5;
    p.race.titleColour = 7;
  }
  p.race.logEnabled = isYes(askYesNo(c, 11, 20, SJ("ファイルを作成しますか？(Y/N)")));
  if (p.race.logEnabled) openLog(p);
  clearDialogueArea(c);
}

Next askAnotherRace(Program& p) {
  Console& c = p.console;
  int row = closingRow(p.race);
  Key answer;
  // The empty Key counts as neither answer, so the question is put at least once. Blanking the row
  // on each turn wipes a refused key.
  while (!isYes(answer) && !isNo(answer)) {
    c.placeCursor(row, 1);
    c.printLine(blanks(kRowBlanks));
    c.placeCursor(row, 5);
    c.printLine(SJ("他のレースを予想しますか？(Y/N)"));
    answer = c.readKey();
  }
  return isYes(answer) ? Next::AnotherRace : Next::End;
}

void finish(Program& p) {
  Console& c = p.console;
  int row = closingRow(p.race);
  c.placeCursor(row, 1);
  c.printLine(blanks(kRowBlanks));
  c.placeCursor(row, 5);
  c.printText(SJ("終了しました"));
}

}  // namespace

std::string logFileName(const DateTime& date) {
  std::string d = date.dateText();  // yyyy-mm-dd
  // For 1995-06-15 the pieces are 95, 06 and 15, which gives 950615RZ.TXT.
  return d.substr(2, 2) + d.substr(5, 2) + d.substr(d.size() - 2) + "RZ.TXT";
}

RunOutcome runMainFlow(Console& console, const RaceObserver& onPrediction) {
  for (;;) {
    // Each race starts from a fresh state; only the log file keeps anything.
    Program p(console);
    // The Program is declared outside the try so that the handlers can still close its log.
    try {
      startUp(p);
      setUpRace(p);
      enterRunnerData(p);
      askCorrection(p);
      runPrediction(p);
      if (onPrediction) onPrediction(p);
      Next next = askAnotherRace(p);
      if (next == Next::End) finish(p);
      p.logFile.close();
      if (next == Next::End) return RunOutcome::Finished;
    } catch (const BreakRequested&) {
      // Printed wherever the cursor stood when the break came.
      console.printText("*Break*");
      p.logFile.close();
      return RunOutcome::Broken;
    } catch (const HungUp&) {
      p.logFile.close();
      return RunOutcome::HungUp;
    } catch (const EndRequested&) {
      p.logFile.close();
      return RunOutcome::EndRequested;
    }
  }
}
