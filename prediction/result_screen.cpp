/*
 * Turns a completed entry table into a prediction on the screen and, when logging is on, in the
 * log. Scores lead to places, places to marks and to the ranked horse numbers, and the picks are
 * chosen from those numbers and the scores, so the steps cannot change order.
 */
#include "prediction/result_screen.h"

#include "console/dialogue.h"
#include "machine/palette.h"
#include "machine/sjis.h"
#include "prediction/picks.h"
#include "prediction/race_log.h"
#include "prediction/ranking.h"
#include "prediction/scoring.h"
#include "race/table_layout.h"

void runPrediction(ProgramRun& run) {
  Console& c = run.console;
  RaceState& s = run.state;
  c.placeCursor(bannerRow(s.race), 1);
  c.printLine(blanks(kRowBlanks));
  blankPromptRow(c, promptRow(s.race));

  // The colour applies to the announcement alone; it is set back before the marks and picks are
  // printed.
  c.setColour(colours::kAnnouncement);
  c.placeCursor(promptRow(s.race), 5);
  c.printLine(SJ("計算の結果を出します"));
  c.setColour(colours::kText);

  computeScores(s.race, s.table);
  // Needs a table not ranked before, as places are found by exchanging the initial ones.
  rankRunners(s.race, s.table);
  markRunners(c, s);
  if (run.logging()) writeMarkBlock(run.log.printer, s.race, s.table);

  blankPromptRow(c, promptRow(s.race));
  showPicks(run);
}

void showPicks(ProgramRun& run) {
  Console& c = run.console;
  const RaceState& s = run.state;
  const bool logging = run.logging();
  // A fractional field size can ask two variants: the second prints over
  // the first, and both go to the log.
  for (const Picks& picks : choosePicks(s.race.runnerCount, s.rankedHorse, s.table.score)) {
    c.placeCursor(promptRow(s.race), picks.startColumn);
    printFavouriteSegment(c, picks);
    if (logging) printFavouriteSegment(run.log.printer, picks);
    printRivalSegment(c, picks, screenHeadings());
    if (logging) printRivalSegment(run.log.printer, picks, logHeadings());
    printOutsiderSegment(c, picks, screenHeadings());
    if (logging) printOutsiderSegment(run.log.printer, picks, logHeadings());
  }
}
