/*
 * Carries one race from its entered data to the printed picks. The steps depend on each other: the
 * scores give the ranks, the ranks give the marks and rankedHorse, and showPicks chooses its pairs
 * from rankedHorse and the scores. The log receives the mark block first and the picks after it.
 */
#include "prediction/result_screen.h"

#include "console/dialogue.h"
#include "machine/sjis.h"
#include "prediction/picks.h"
#include "prediction/race_log.h"
#include "prediction/ranking.h"
#include "prediction/scoring.h"
#include "race/table_layout.h"

void runPrediction(Program& p) {
  Console& c = p.console;
  c.placeCursor(bannerRow(p.race), 1);
  c.printLine(blanks(kRowBlanks));
  blankPromptRow(c, promptRow(p.race));

  c.setColour(5);
  c.placeCursor(promptRow(p.race), 5);
  c.printLine(SJ("計算の結果を出します"));
  c.setColour(7);

  computeScores(p.race, p.table);
  rankRunners(p.race, p.table);
  markRunners(p);
  if (p.logging()) writeMarkBlock(p.log, p.race, p.table);

  // The announcement sits on the row the picks need; text left beyond their end would stay
  // visible.
  blankPromptRow(c, promptRow(p.race));
  showPicks(p);
}

void showPicks(Program& p) {
  Console& c = p.console;
  const bool logging = p.logging();
  // A fractional field size can ask two variants: the second prints over
  // the first, and both go to the log.
  for (const Picks& picks : choosePicks(p.race.runnerCount, p.rankedHorse, p.table.score)) {
    c.placeCursor(promptRow(p.race), picks.startColumn);
    printFavouriteSegment(c, picks);
    if (logging) printFavouriteSegment(p.log, picks);
    printRivalSegment(c, picks, screenHeadings());
    if (logging) printRivalSegment(p.log, picks, logHeadings());
    printOutsiderSegment(c, picks, screenHeadings());
    if (logging) printOutsiderSegment(p.log, picks, logHeadings());
  }
}
