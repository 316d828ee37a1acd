/*
 * Puts one yes/no question in a loop, wiping the banner and prompt rows before each asking, until
 * a no returns to the caller.
 */
#include "editor/correction_question.h"

#include "console/dialogue.h"
#include "editor/correction_editor.h"
#include "machine/sjis.h"
#include "race/table_layout.h"

void askCorrection(Console& c, RaceState& s) {
  for (;;) {
    // From here on a field input handles one runner only.
    s.input.singleCell = true;
    c.placeCursor(bannerRow(s.race), 1);
    c.printLine(blanks(kRowBlanks));
    blankPromptRow(c, promptRow(s.race));
    c.placeCursor(promptRow(s.race), 5);
    c.printText(SJ("データ修正をしますか？(Y/N)"));
    const Key answer = c.readKey();
    c.echoKey(answer);
    c.printLine("");
    if (isNo(answer)) return;
    // A key that is neither, such as x, matches no test and the loop asks again.
    if (isYes(answer)) runCorrectionEditor(c, s);
  }
}
