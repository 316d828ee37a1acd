/*
 * Alternates between the question and the correction editor until the answer is no; other answers
 * only bring the question back.
 */
#include "editor/correction_question.h"

#include "console/dialogue.h"
#include "editor/correction_editor.h"
#include "machine/sjis.h"
#include "race/table_layout.h"

void askCorrection(Program& p) {
  Console& c = p.console;
  for (;;) {
    // From here on a field input handles one runner only.
    p.input.singleCell = true;
    // The editor leaves its title on this row, so it is wiped before each question.
    c.placeCursor(bannerRow(p.race), 1);
    c.printLine(blanks(kRowBlanks));
    blankPromptRow(c, promptRow(p.race));
    c.placeCursor(promptRow(p.race), 5);
    c.printText(SJ("データ修正をしますか？(Y/N)"));
    const Key answer = c.readKey();
    c.echoKey(answer);
    c.printLine("");
    if (isNo(answer)) return;
    if (isYes(answer)) runCorrectionEditor(p);
  }
}
